-- Tezgo server routines and views, applied after schema.sql, and again by run.sh on every
-- start. Each routine is created with CREATE OR REPLACE, and one whose arguments or result a
-- later version changed is first dropped with its old signature, so that applying the file brings
-- a database up to date and leaves no old overload behind.
-- The terminal calls them as SELECT * FROM name(...), every value bound as a parameter.

SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------------------------
-- The administrator password, kept apart from the settings.
-- ---------------------------------------------------------------------------------------------

-- Its bcrypt hash lives in a schema of the terminal's login alone: report_role.sql grants the
-- reports' login nothing on it. Row security on AYAR would hide the row, but not the planner's
-- statistics of AYAR.Deger, which any login that reads AYAR learns through EXPLAIN's row
-- estimates. One row at most; no row, or an empty SIFRESI, is no password. Made here rather than
-- in schema.sql, so that a database made by an earlier version gets it at its next start.
CREATE SCHEMA IF NOT EXISTS gizli;
CREATE TABLE IF NOT EXISTS gizli.YONETICI (
    ID      smallint PRIMARY KEY DEFAULT 1 CHECK (ID = 1),
    SIFRESI text
);

-- An earlier version kept the hash in AYAR as Sistem / "Yonetici sifresi": it moves, and AYAR's
-- statistics are made afresh without it (ANALYZE skips the row this transaction deleted). AYAR
-- never holds that row again: a terminal of an earlier version asking for the password then fails
-- instead of adding the row empty, which would be no password at all.
DO $$
BEGIN
    IF EXISTS (SELECT FROM AYAR WHERE Bolum = 'Sistem' AND Modul = 'POS' AND Ayar = 'Yonetici sifresi') THEN
        INSERT INTO gizli.YONETICI (ID, SIFRESI)
        SELECT 1, Deger FROM AYAR WHERE Bolum = 'Sistem' AND Modul = 'POS' AND Ayar = 'Yonetici sifresi'
        ON CONFLICT (ID) DO NOTHING;
        DELETE FROM AYAR WHERE Bolum = 'Sistem' AND Modul = 'POS' AND Ayar = 'Yonetici sifresi';
        ANALYZE AYAR;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_constraint
                   WHERE conrelid = 'ayar'::regclass AND conname = 'ayar_no_admin_password') THEN
        ALTER TABLE AYAR ADD CONSTRAINT ayar_no_admin_password
            CHECK (NOT (Bolum = 'Sistem' AND Modul = 'POS' AND Ayar = 'Yonetici sifresi'));
    END IF;
END $$;

-- ---------------------------------------------------------------------------------------------
-- Bills: totals, payment check, deletion into the archive; product costs.
-- ---------------------------------------------------------------------------------------------

-- x rounded to the given number of decimals, an exact half going to the even neighbour: the
-- rounding the terminal uses for a line amount (quantity × unit price), so that recomputing a
-- bill never moves the amount the terminal wrote by one unit of the last decimal.
CREATE OR REPLACE FUNCTION round_half_even(x numeric, places integer) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE
               WHEN abs(x * power(10::numeric, places) - trunc(x * power(10::numeric, places))) = 0.5
                    AND mod(trunc(x * power(10::numeric, places)), 2) = 0
               THEN round(trunc(x * power(10::numeric, places)) / power(10::numeric, places), places)
               ELSE round(x, places)
           END
$$;

-- Recomputes a bill from its lines. The bill's discount and service charge are each recorded
-- either as a rate or as an amount:
--   * INDORAN > 0: a discount rate in percent; INDTOPLAM follows the subtotal.
--     INDORAN = 0: a discount amount given as such (GivenDiscount, or INDTOPLAM when none was
--     given through the terminal); the amount given is kept, INDTOPLAM is what of it applies.
--   * SERVISORAN > 0: a service rate in percent of the discounted subtotal; SERVISTUTAR follows it.
--     SERVISORAN = 0: SERVISTUTAR is a service amount given as such and is kept.
-- Formulas (prices include VAT, as on the shelf):
--   line TUTAR       = ADET × BIRIMFIYAT, four decimals, an exact half to even
--   STOPLAM          = Σ line TUTAR
--   INDTOPLAM        = STOPLAM × INDORAN / 100 to two decimals (rate), or the amount given;
--                      never below 0 nor above STOPLAM (the amount given stays as it was)
--   SERVISTUTAR      = (STOPLAM − INDTOPLAM) × SERVISORAN / 100 to two decimals (rate), or the
--                      amount given; 0 while nothing is left to serve
--   TOPLAM           = STOPLAM − INDTOPLAM + SERVISTUTAR to two decimals
--   line discount    = the bill discount spread over the lines in proportion to their TUTAR:
--                      IskontaTutar = TUTAR × INDTOPLAM / STOPLAM to four decimals, the rounding
--                      rest going to the largest line so that the lines add up to INDTOPLAM;
--                      IskontaOran = INDORAN, or INDTOPLAM / STOPLAM × 100 for an amount
--   line VAT split   = of the discounted line amount N = TUTAR − IskontaTutar:
--                      KDVHaricTutar = N × 100 / (100 + KdvOran) to four decimals,
--                      KdvTutari = N − KDVHaricTutar
--   MATRAH           = Σ KDVHaricTutar;  KDV = Σ KdvTutari in whole lira, as its column holds
--                      (the exact VAT stays on the lines); the service charge is outside the split.
-- Half values round away from zero unless said otherwise. A missing bill changes nothing.
CREATE OR REPLACE FUNCTION up_AdisyonTutarHesapla(p_id integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_bill      record;
    v_subtotal  numeric;
    v_discount  numeric;
    v_rate      numeric;
    v_service   numeric;
BEGIN
    -- Two terminals recomputing the same bill take turns.
    SELECT INDORAN, INDTOPLAM, GivenDiscount, SERVISORAN, SERVISTUTAR INTO v_bill
      FROM A_Adisyon WHERE ID = p_id FOR UPDATE;
    IF NOT FOUND THEN
        RETURN;
    END IF;

    UPDATE A_AdsSatir
       SET TUTAR = round_half_even(COALESCE(ADET, 0) * COALESCE(BIRIMFIYAT, 0), 4)
     WHERE FISID = p_id
       AND TUTAR IS DISTINCT FROM round_half_even(COALESCE(ADET, 0) * COALESCE(BIRIMFIYAT, 0), 4);

    SELECT COALESCE(SUM(TUTAR), 0) INTO v_subtotal FROM A_AdsSatir WHERE FISID = p_id;

    IF v_subtotal <= 0 THEN
        v_discount := 0;
    ELSIF COALESCE(v_bill.INDORAN, 0) > 0 THEN
        v_discount := LEAST(round(v_subtotal * v_bill.INDORAN / 100, 2), v_subtotal);
    ELSE
        v_discount := LEAST(GREATEST(COALESCE(v_bill.GivenDiscount, v_bill.INDTOPLAM, 0), 0), v_subtotal);
    END IF;
    v_rate := CASE
                  WHEN v_discount = 0 THEN 0
                  WHEN COALESCE(v_bill.INDORAN, 0) > 0 THEN v_bill.INDORAN
                  ELSE round(v_discount * 100 / v_subtotal, 4)
              END;

    IF v_subtotal - v_discount <= 0 THEN
        v_service := 0;
    ELSIF COALESCE(v_bill.SERVISORAN, 0) > 0 THEN
        v_service := round((v_subtotal - v_discount) * v_bill.SERVISORAN / 100, 2);
    ELSE
        v_service := GREATEST(COALESCE(v_bill.SERVISTUTAR, 0), 0);
    END IF;

    WITH share AS (
        SELECT ID,
               CASE WHEN v_discount = 0 THEN 0 ELSE round(TUTAR * v_discount / v_subtotal, 4) END AS amount,
               row_number() OVER (ORDER BY TUTAR DESC, ID DESC) AS rank
          FROM A_AdsSatir
         WHERE FISID = p_id
    ), line AS (
        SELECT ID,
               amount + CASE WHEN rank = 1 THEN v_discount - SUM(amount) OVER () ELSE 0 END AS discount
          FROM share
    )
    UPDATE A_AdsSatir s
       SET IskontaOran   = v_rate,
           IskontaTutar  = line.discount,
           KDVHaricTutar = round((s.TUTAR - line.discount) * 100 / (100 + COALESCE(s.KdvOran, 0)), 4),
           KdvTutari     = (s.TUTAR - line.discount)
                           - round((s.TUTAR - line.discount) * 100 / (100 + COALESCE(s.KdvOran, 0)), 4)
      FROM line
     WHERE s.ID = line.ID;

    UPDATE A_Adisyon a
       SET STOPLAM     = v_subtotal,
           INDTOPLAM   = v_discount,
           SERVISTUTAR = v_service,
           TOPLAM      = round(v_subtotal - v_discount + v_service, 2),
           MATRAH      = t.base,
           KDV         = round(t.vat, 0)
      FROM (SELECT COALESCE(SUM(KDVHaricTutar), 0) AS base, COALESCE(SUM(KdvTutari), 0) AS vat
              FROM A_AdsSatir WHERE FISID = p_id) t
     WHERE a.ID = p_id;
END;
$$;

-- Whether a bill is paid: one row with OdemeAlindi 1 when the bill is closed or the bill
-- integration program has already issued its electronic document (ETTN or FaturaETTN), so that
-- a second payment on the device is refused; 0 otherwise. No row for a missing bill.
CREATE OR REPLACE FUNCTION sp_OdemeAlindiMi(p_id integer) RETURNS TABLE (OdemeAlindi integer)
LANGUAGE sql STABLE AS $$
    SELECT CASE
               WHEN KSAATI IS NOT NULL
                    OR btrim(COALESCE(ETTN, '')) <> ''
                    OR btrim(COALESCE(FaturaETTN, '')) <> ''
               THEN 1 ELSE 0
           END
      FROM A_Adisyon
     WHERE ID = p_id
$$;

-- Deletes a bill into the archive: its header, lines and returned lines are moved into
-- A_SilAdisyon, A_SilAdsSatir and A_SilAdsIade with the deleter's user code (SILEN) and the
-- moment of the deletion (SILINMETARIHI), all or nothing. The bill's row is locked first (every
-- sale step takes that lock before it writes a line), and rows are moved by DELETE ... RETURNING,
-- so a line another writer commits meanwhile is either archived with the bill or not deleted.
-- RES is 'OK', or 'YOK' when there is no such bill.
CREATE OR REPLACE FUNCTION up_AdisyonSil(p_silen text, p_id integer) RETURNS TABLE (RES varchar)
LANGUAGE plpgsql AS $$
DECLARE
    v_now timestamp := LOCALTIMESTAMP;
BEGIN
    PERFORM 1 FROM A_Adisyon WHERE ID = p_id FOR UPDATE;
    IF NOT FOUND THEN
        RETURN QUERY SELECT 'YOK'::varchar;
        RETURN;
    END IF;

    WITH gone AS (DELETE FROM A_AdsSatir WHERE FISID = p_id RETURNING *)
    INSERT INTO A_SilAdsSatir (
        ID, FISID, URUNKODU, ACIKLAMA, ADET, BIRIMFIYAT, TUTAR, GARSONKODU, H, SIP, YAZ, EKYAZ,
        PARCALIYAZ, TESLIM, BARKOD, LSIRA, SiraNo, SIPARISTARIHI, TESLIMTARIHI, PTARIH, KdvOran,
        KdvTutari, KDVHaricTutar, IskontaOran, IskontaTutar, SonTarihKullanici, MODU, SILEN,
        SILINMETARIHI)
    SELECT
        ID, FISID, URUNKODU, ACIKLAMA, ADET, BIRIMFIYAT, TUTAR, GARSONKODU, H, SIP, YAZ, EKYAZ,
        PARCALIYAZ, TESLIM, BARKOD, LSIRA, SiraNo, SIPARISTARIHI, TESLIMTARIHI, PTARIH, KdvOran,
        KdvTutari, KDVHaricTutar, IskontaOran, IskontaTutar, SonTarihKullanici, MODU, p_silen, v_now
      FROM gone;

    -- The kind of return (IADETURU) is not recorded on a returned line, so it stays empty.
    WITH gone AS (DELETE FROM A_AdsIade WHERE FISID = p_id RETURNING *)
    INSERT INTO A_SilAdsIade (
        ID, FISID, URUNKODU, ACIKLAMA, ADET, BIRIMFIYAT, TUTAR, GARSONKODU, SIP, PTARIH, SILEN,
        SILINMETARIHI)
    SELECT
        ID, FISID, URUNKODU, ACIKLAMA, ADET, BIRIMFIYAT, TUTAR, GARSONKODU::text, SIP, PTARIH, p_silen,
        v_now
      FROM gone;

    WITH gone AS (DELETE FROM A_Adisyon WHERE ID = p_id RETURNING *)
    INSERT INTO A_SilAdisyon (
        ID, DEPKODU, MASANO, TARIH, ASAATI, KSAATI, FISNO, ODERNO, ADISYONNO, GARSONKODU,
        YETKILIKODU, TUR, MUSTERIKODU, MUSTERIADI, MUSTERIBAKIYE, INDORAN, INDTOPLAM, SERVISORAN,
        SERVISTUTAR, STOPLAM, TOPLAM, KDV, MATRAH, ONAKIT, OKK, OTICKET, OTICKET2, OTICKET3,
        OTICKET4, OACIK, YTOPLAM, ITOPLAM, DTOPLAM, VPARA, FUNVANI, FADRESI, FVD, FVDNO, FYAZIYLA,
        FKISINO, KISI, MODANO, MODAADI, MKNO, YAZCOUNT, MUSTERIID, FISLI, HAZIR, FATURALI, KREDILI,
        INDIRIMLI, KKTURU, TICKETTURU, ACIKLAMA, KURYE, SONKURYE, PTARIH, ALAN, OKCCihazNo, ETTN,
        FaturaETTN, FaturaNo, KULLANICI, SonTarihKullanici, MODU, SILEN, SILINMETARIHI)
    SELECT
        ID, DEPKODU, MASANO, TARIH, ASAATI, KSAATI, FISNO, ODERNO, ADISYONNO, GARSONKODU,
        YETKILIKODU, TUR, MUSTERIKODU, MUSTERIADI, MUSTERIBAKIYE, INDORAN, INDTOPLAM, SERVISORAN,
        SERVISTUTAR, STOPLAM, TOPLAM, KDV, MATRAH, ONAKIT, OKK, OTICKET, OTICKET2, OTICKET3,
        OTICKET4, OACIK, YTOPLAM, ITOPLAM, DTOPLAM, VPARA, FUNVANI, FADRESI, FVD, FVDNO, FYAZIYLA,
        FKISINO, KISI, MODANO, MODAADI, MKNO, YAZCOUNT, MUSTERIID, FISLI, HAZIR, FATURALI, KREDILI,
        INDIRIMLI, KKTURU, TICKETTURU, ACIKLAMA, KURYE, SONKURYE, PTARIH, ALAN, OKCCihazNo, ETTN,
        FaturaETTN, FaturaNo, KULLANICI, SonTarihKullanici, MODU, p_silen, v_now
      FROM gone;
    RETURN QUERY SELECT 'OK'::varchar;
END;
$$;

-- Product costs from the recipes: MALIYET of a product with recipe lines becomes the sum of
-- their last unit costs (SONBMALIYET). A product without recipe lines keeps the cost typed for
-- it. A Null code does every product. RES is 'OK', or 'YOK' when the given product does not exist.
CREATE OR REPLACE FUNCTION up_UrunMaliyetGuncelle(p_urunkodu text) RETURNS TABLE (RES varchar)
LANGUAGE plpgsql AS $$
BEGIN
    IF p_urunkodu IS NOT NULL AND NOT EXISTS (SELECT 1 FROM URUN WHERE KODU = p_urunkodu) THEN
        RETURN QUERY SELECT 'YOK'::varchar;
        RETURN;
    END IF;

    UPDATE URUN u
       SET MALIYET = r.cost
      FROM (SELECT URUNKODU, COALESCE(SUM(SONBMALIYET), 0) AS cost
              FROM RECETE
             WHERE p_urunkodu IS NULL OR URUNKODU = p_urunkodu
             GROUP BY URUNKODU) r
     WHERE u.KODU = r.URUNKODU
       AND u.MALIYET IS DISTINCT FROM r.cost;
    RETURN QUERY SELECT 'OK'::varchar;
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Sale steps: every command that writes an open bill or its lines. Each one takes the bill's row
-- lock while the bill is still open (bill_lock_open), writes and recomputes the bill with
-- up_AdisyonTutarHesapla in the caller's single transaction, and answers with bill_step_result:
-- ACIK false when the bill was closed (or is missing), and then nothing is written.
-- ---------------------------------------------------------------------------------------------

-- Locks the bill's row for the rest of the transaction and says whether the bill is open. A close
-- on another terminal either waits for this lock or is waited for; a closed bill is never locked.
CREATE OR REPLACE FUNCTION bill_lock_open(p_id integer) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM 1 FROM A_Adisyon WHERE ID = p_id AND KSAATI IS NULL FOR UPDATE;
    RETURN FOUND;
END;
$$;

-- A step's answer: whether the bill was open, the line written (0 for none) and the bill's
-- amounts as they now stand (Null for a missing bill).
CREATE OR REPLACE FUNCTION bill_step_result(p_id integer, p_open boolean, p_line integer)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE sql AS $$
    SELECT p_open, p_line, a.STOPLAM, a.INDORAN, a.INDTOPLAM, a.TOPLAM
      FROM (SELECT 1) AS one LEFT JOIN A_Adisyon a ON a.ID = p_id
$$;

-- A line on the bill (the unit price as the terminal rounded it); TUTAR as the recomputation
-- keeps it. The product must still be stored: its row is held while the line is written, so that
-- a delete or a code change of the product on another terminal waits for the sale (and then sees
-- its line) or is waited for (and the sale is refused). A line never refers to a missing product.
CREATE OR REPLACE FUNCTION bill_add_line(p_fisid integer, p_urunkodu text, p_adet numeric,
                                         p_birimfiyat numeric, p_garsonkodu integer, p_h integer,
                                         p_ptarih date, p_kdvoran numeric)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean := bill_lock_open(p_fisid);
    v_line integer := 0;
BEGIN
    IF v_open THEN
        PERFORM 1 FROM URUN WHERE KODU = p_urunkodu FOR KEY SHARE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Ürün bulunamadı: %. Ürün başka bir terminalde silinmiş ya da kodu '
                            'değiştirilmiş; satır eklenmedi. Ürünlerin güncel halini görmek için '
                            'grubu yeniden seçin.', p_urunkodu;
        END IF;
        INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR, GARSONKODU, H, SIP, YAZ,
                                PTARIH, KdvOran, KdvTutari, SiraNo, KDVHaricTutar, IskontaOran,
                                IskontaTutar)
        VALUES (p_fisid, p_urunkodu, p_adet, p_birimfiyat, round_half_even(p_adet * p_birimfiyat, 4),
                p_garsonkodu, p_h, 1, 1, p_ptarih, p_kdvoran, 0, 1, 0, 0, 0)
        RETURNING ID INTO v_line;
        PERFORM up_AdisyonTutarHesapla(p_fisid);
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_fisid, v_open, v_line);
END;
$$;

-- "Artir", "Azalt", "0,5": the line's quantity changed by p_fark; after a decrease every line of
-- the bill at zero or below leaves it.
CREATE OR REPLACE FUNCTION bill_change_quantity(p_fisid integer, p_satirid integer, p_fark numeric)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean := bill_lock_open(p_fisid);
BEGIN
    IF v_open THEN
        UPDATE A_AdsSatir s SET ADET = s.ADET + p_fark WHERE s.ID = p_satirid AND s.FISID = p_fisid;
        IF p_fark < 0 THEN
            DELETE FROM A_AdsSatir s WHERE s.FISID = p_fisid AND s.ADET <= 0;
        END IF;
        PERFORM up_AdisyonTutarHesapla(p_fisid);
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_fisid, v_open, p_satirid);
END;
$$;

-- "Satır Sil": one line off the bill.
CREATE OR REPLACE FUNCTION bill_delete_line(p_fisid integer, p_satirid integer)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean := bill_lock_open(p_fisid);
BEGIN
    IF v_open THEN
        DELETE FROM A_AdsSatir s WHERE s.ID = p_satirid AND s.FISID = p_fisid;
        PERFORM up_AdisyonTutarHesapla(p_fisid);
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_fisid, v_open, p_satirid);
END;
$$;

-- The price change of one line of the bill, stamped with the user and the moment. SATIRID 0 with
-- ACIK true: the bill is open but the line is gone (nothing written); ACIK false: the bill was
-- closed or deleted.
DROP FUNCTION IF EXISTS bill_set_line_price(integer, numeric, text);
CREATE OR REPLACE FUNCTION bill_set_line_price(p_fisid integer, p_satirid integer, p_birimfiyat numeric,
                                               p_kullanici text)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean := bill_lock_open(p_fisid);
BEGIN
    IF v_open THEN
        UPDATE A_AdsSatir s
           SET BIRIMFIYAT = p_birimfiyat, TUTAR = round_half_even(s.ADET * p_birimfiyat, 4),
               SonTarihKullanici = p_kullanici, IskontaOran = 0, IskontaTutar = 0
         WHERE s.ID = p_satirid AND s.FISID = p_fisid;
        IF NOT FOUND THEN
            p_satirid := 0;
        END IF;
        PERFORM up_AdisyonTutarHesapla(p_fisid);
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_fisid, v_open, p_satirid);
END;
$$;

-- When the payment starts on a bill whose unsent lines need no asking: every line of the open
-- bill counts as printed and sent. The totals do not depend on it.
CREATE OR REPLACE FUNCTION bill_mark_lines_sent(p_id integer)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean := bill_lock_open(p_id);
BEGIN
    IF v_open THEN
        UPDATE A_AdsSatir s SET YAZ = 1, SIP = 1 WHERE s.FISID = p_id;
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_id, v_open, 0);
END;
$$;

-- Bill discounts given in the payment window. Each clears the line discounts, records the
-- discount in the form up_AdisyonTutarHesapla reads (a rate in INDORAN, or INDORAN = 0 and the
-- amount given) and recomputes. A value outside its range is refused with an error and changes
-- nothing.
DROP FUNCTION IF EXISTS up_AdisyonIndirimOranEkle(integer, numeric);
DROP FUNCTION IF EXISTS up_AdisyonIndirimTutarEkle(integer, numeric);

-- A discount rate in percent, 0 to 100, on the bill.
CREATE OR REPLACE FUNCTION up_AdisyonIndirimOranEkle(p_adisyonid integer, p_yuzde numeric)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean;
BEGIN
    IF p_yuzde IS NULL OR p_yuzde < 0 OR p_yuzde > 100 THEN
        RAISE EXCEPTION 'İndirim oranı 0 ile 100 arasında olmalıdır: %', p_yuzde
            USING ERRCODE = '22003';
    END IF;
    v_open := bill_lock_open(p_adisyonid);
    IF v_open THEN
        UPDATE A_AdsSatir s SET IskontaOran = 0, IskontaTutar = 0 WHERE s.FISID = p_adisyonid;
        UPDATE A_Adisyon a SET INDORAN = p_yuzde, GivenDiscount = NULL WHERE a.ID = p_adisyonid;
        PERFORM up_AdisyonTutarHesapla(p_adisyonid);
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_adisyonid, v_open, 0);
END;
$$;

-- A discount amount on the bill, 0 or more. It is kept as given: while the subtotal is smaller,
-- the recomputation applies only the subtotal, and the whole amount again once lines come back.
CREATE OR REPLACE FUNCTION up_AdisyonIndirimTutarEkle(p_adisyonid integer, p_tutar numeric)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean;
BEGIN
    IF p_tutar IS NULL OR p_tutar < 0 THEN
        RAISE EXCEPTION 'İndirim tutarı sıfırdan küçük olamaz: %', p_tutar USING ERRCODE = '22003';
    END IF;
    v_open := bill_lock_open(p_adisyonid);
    IF v_open THEN
        UPDATE A_AdsSatir s SET IskontaOran = 0, IskontaTutar = 0 WHERE s.FISID = p_adisyonid;
        UPDATE A_Adisyon a SET INDORAN = 0, INDTOPLAM = p_tutar, GivenDiscount = p_tutar
         WHERE a.ID = p_adisyonid;
        PERFORM up_AdisyonTutarHesapla(p_adisyonid);
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_adisyonid, v_open, 0);
END;
$$;

-- "İndirim İptal Et": the discount and the service charge off the bill and its lines.
CREATE OR REPLACE FUNCTION bill_cancel_discount(p_id integer)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean := bill_lock_open(p_id);
BEGIN
    IF v_open THEN
        UPDATE A_Adisyon a
           SET INDTOPLAM = 0, INDORAN = 0, SERVISORAN = 0, SERVISTUTAR = 0, GivenDiscount = NULL
         WHERE a.ID = p_id;
        UPDATE A_AdsSatir s SET IskontaOran = 0, IskontaTutar = 0 WHERE s.FISID = p_id;
        PERFORM up_AdisyonTutarHesapla(p_id);
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_id, v_open, 0);
END;
$$;

-- A payment-kind button: the bill's stored total on one kind (0 cash, 1 card, 2 meal ticket,
-- 3 room account, 4 customer account), the other four kinds 0.
CREATE OR REPLACE FUNCTION bill_pay_all_by_kind(p_id integer, p_kind integer)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean := bill_lock_open(p_id);
BEGIN
    IF v_open THEN
        UPDATE A_Adisyon a
           SET ONAKIT        = CASE WHEN p_kind = 0 THEN COALESCE(a.TOPLAM, 0) ELSE 0 END,
               OKK           = CASE WHEN p_kind = 1 THEN COALESCE(a.TOPLAM, 0) ELSE 0 END,
               OTICKET       = CASE WHEN p_kind = 2 THEN COALESCE(a.TOPLAM, 0) ELSE 0 END,
               OACIK         = CASE WHEN p_kind = 3 THEN COALESCE(a.TOPLAM, 0) ELSE 0 END,
               MUSTERIBAKIYE = CASE WHEN p_kind = 4 THEN COALESCE(a.TOPLAM, 0) ELSE 0 END
         WHERE a.ID = p_id;
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_id, v_open, 0);
END;
$$;

-- "Sıfırla": every payment of the bill back to 0, the bill recomputed.
CREATE OR REPLACE FUNCTION bill_reset_payments(p_id integer)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean := bill_lock_open(p_id);
BEGIN
    IF v_open THEN
        UPDATE A_Adisyon a SET MUSTERIBAKIYE = 0, ONAKIT = 0, OKK = 0, OTICKET = 0, OACIK = 0
         WHERE a.ID = p_id;
        PERFORM up_AdisyonTutarHesapla(p_id);
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_id, v_open, 0);
END;
$$;

-- The receipt/invoice switch: an invoiced bill has no receipt and the other way round.
CREATE OR REPLACE FUNCTION bill_set_invoiced(p_id integer, p_faturali boolean)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean := bill_lock_open(p_id);
BEGIN
    IF v_open THEN
        UPDATE A_Adisyon a
           SET FISLI = CASE WHEN p_faturali THEN 0 ELSE 1 END,
               FATURALI = CASE WHEN p_faturali THEN 1 ELSE 0 END
         WHERE a.ID = p_id;
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_id, v_open, 0);
END;
$$;

-- The bill's customer: the chosen customer, or the retail sale (no code).
CREATE OR REPLACE FUNCTION bill_set_customer(p_id integer, p_musterikodu text, p_musteriadi text,
                                             p_funvani text, p_fadresi text, p_fvd text, p_fvdno text)
RETURNS TABLE (ACIK boolean, SATIRID integer, STOPLAM numeric, INDORAN numeric, INDTOPLAM numeric,
               TOPLAM numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_open boolean := bill_lock_open(p_id);
BEGIN
    IF v_open THEN
        UPDATE A_Adisyon a
           SET MUSTERIKODU = code_trim(p_musterikodu), MUSTERIADI = p_musteriadi, FUNVANI = p_funvani,
               FADRESI = p_fadresi, FVD = p_fvd, FVDNO = p_fvdno
         WHERE a.ID = p_id;
    END IF;
    RETURN QUERY SELECT * FROM bill_step_result(p_id, v_open, 0);
END;
$$;

-- ---------------------------------------------------------------------------------------------
-- Customer accounts.
-- ---------------------------------------------------------------------------------------------

-- The customer an account movement counts for, by the movement's code: the customer of exactly
-- that code; without one, a customer whose code differs from it only by white space around it
-- (one stored trimmed first, then the oldest). Null when none matches. A movement thus counts for
-- one customer at most, even where another program stored both "K1" and "K1 ".
CREATE OR REPLACE FUNCTION movement_customer(p_kodu text) RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT c.Kodu
      FROM A_Musteri c
     WHERE code_trim(c.Kodu) = code_trim(p_kodu)
     ORDER BY c.Kodu = p_kodu DESC, c.Kodu = code_trim(c.Kodu) DESC, c.ID
     LIMIT 1
$$;

-- ---------------------------------------------------------------------------------------------
-- Department sales and cost reports.
-- ---------------------------------------------------------------------------------------------

-- The departments a bill's DEPKODU names, with the package sale (20) and the quick sale (22) under
-- their own names when DEPARTMAN holds no row of that code, so each code has one name. Those two
-- always take bills (ADISYON 1), whatever their DEPARTMAN row says.
CREATE OR REPLACE VIEW DepartmanAdlari AS
SELECT KODU, ADI, CASE WHEN KODU IN ('20', '22') THEN 1 ELSE ADISYON END AS ADISYON FROM DEPARTMAN
UNION ALL
SELECT v.KODU, v.ADI, 1
FROM (VALUES ('20', 'Paket Satis'), ('22', 'Hizli Satis')) AS v(KODU, ADI)
WHERE NOT EXISTS (SELECT 1 FROM DEPARTMAN d WHERE d.KODU = v.KODU);

-- Products sold per business day and department: the quantities and amounts of the lines of
-- closed bills, summed exactly. PTARIH is the bill's business date, so a condition on it reads
-- only that day's bills through their index.
CREATE OR REPLACE VIEW TarihliDepartmanliUrunSatis AS
SELECT A.PTARIH, D.ADI AS DEPARTMAN, S.URUNKODU, U.ADI AS URUNADI, SUM(S.ADET) AS SATISADETI,
       SUM(S.TUTAR) AS SATISTUTARI
FROM A_Adisyon A
JOIN A_AdsSatir S ON S.FISID = A.ID
LEFT JOIN DepartmanAdlari D ON D.KODU = A.DEPKODU
LEFT JOIN URUN U ON U.KODU = S.URUNKODU
WHERE A.KSAATI IS NOT NULL
GROUP BY A.PTARIH, D.ADI, S.URUNKODU, U.ADI;

-- ---------------------------------------------------------------------------------------------
-- Monthly cash report: how the bills of a period were paid, summed by payment kind.
-- ---------------------------------------------------------------------------------------------

-- The Turkish name of a month 1..12, whatever the server's language settings.
CREATE OR REPLACE FUNCTION ay_adi(p_ay integer) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT (ARRAY['Ocak', 'Şubat', 'Mart', 'Nisan', 'Mayıs', 'Haziran', 'Temmuz', 'Ağustos', 'Eylül',
                  'Ekim', 'Kasım', 'Aralık'])[p_ay]
$$;

-- The payment columns of every bill (open ones as they stand) whose business date lies in
-- [p_bas, p_son), summed per business date: NAKIT cash, KKARTI card, TICKET meal ticket, OTEL room
-- account, CARI customer account. Exact numeric sums, on the PTARIH index.
CREATE OR REPLACE FUNCTION kasa_gun_toplamlari(p_bas date, p_son date)
RETURNS TABLE (PTARIH date, NAKIT numeric, KKARTI numeric, TICKET numeric, OTEL numeric, CARI numeric)
LANGUAGE sql STABLE AS $$
    SELECT A.PTARIH, SUM(A.ONAKIT), SUM(A.OKK), SUM(A.OTICKET), SUM(A.OACIK), SUM(A.MUSTERIBAKIYE)
    FROM A_Adisyon A
    WHERE A.PTARIH >= p_bas AND A.PTARIH < p_son
    GROUP BY A.PTARIH
$$;

-- The months of one year in calendar order: "Ay" the month's Turkish name, then NAKIT, K.KARTI,
-- TOPLAM (cash and card), TICKET, OTEL, CARI and TOPLAM_1 (all five kinds). A year outside
-- 1..9998 has no rows.
CREATE OR REPLACE FUNCTION up_KasaYillik(p_yil integer)
RETURNS TABLE ("Ay" varchar(30), "NAKIT" numeric, "K.KARTI" numeric, "TOPLAM" numeric, "TICKET" numeric,
               "OTEL" numeric, "CARI" numeric, "TOPLAM_1" numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF p_yil IS NULL OR p_yil < 1 OR p_yil > 9998 THEN
        RETURN;
    END IF;
    RETURN QUERY
    SELECT ay_adi(G.AY)::varchar(30), SUM(G.NAKIT), SUM(G.KKARTI), SUM(G.NAKIT + G.KKARTI), SUM(G.TICKET),
           SUM(G.OTEL), SUM(G.CARI), SUM(G.NAKIT + G.KKARTI + G.TICKET + G.OTEL + G.CARI)
    FROM (SELECT EXTRACT(MONTH FROM D.PTARIH)::integer AS AY, D.NAKIT, D.KKARTI, D.TICKET, D.OTEL, D.CARI
          FROM kasa_gun_toplamlari(make_date(p_yil, 1, 1), make_date(p_yil + 1, 1, 1)) D) G
    GROUP BY G.AY
    ORDER BY G.AY;
END;
$$;

-- The days of one month in calendar order: "Gun" the day of the month, then the sums of
-- up_KasaYillik. A month outside 1..12 has no rows.
CREATE OR REPLACE FUNCTION up_KasaAylik(p_yil integer, p_ay integer)
RETURNS TABLE ("Gun" integer, "NAKIT" numeric, "K.KARTI" numeric, "TOPLAM" numeric, "TICKET" numeric,
               "OTEL" numeric, "CARI" numeric, "TOPLAM_1" numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF p_yil IS NULL OR p_yil < 1 OR p_yil > 9998 OR p_ay IS NULL OR p_ay < 1 OR p_ay > 12 THEN
        RETURN;
    END IF;
    RETURN QUERY
    SELECT EXTRACT(DAY FROM D.PTARIH)::integer, D.NAKIT, D.KKARTI, D.NAKIT + D.KKARTI, D.TICKET, D.OTEL, D.CARI,
           D.NAKIT + D.KKARTI + D.TICKET + D.OTEL + D.CARI
    FROM kasa_gun_toplamlari(make_date(p_yil, p_ay, 1), (make_date(p_yil, p_ay, 1) + interval '1 month')::date) D
    ORDER BY D.PTARIH;
END;
$$;

-- The days from p_bas to p_son, both included, in calendar order: "Tarih" the day as
-- "DD.MM.YYYY", then the sums of up_KasaYillik.
CREATE OR REPLACE FUNCTION up_KasaTarihAraligi(p_bas date, p_son date)
RETURNS TABLE ("Tarih" varchar(20), "NAKIT" numeric, "K.KARTI" numeric, "TOPLAM" numeric, "TICKET" numeric,
               "OTEL" numeric, "CARI" numeric, "TOPLAM_1" numeric)
LANGUAGE sql STABLE AS $$
    SELECT to_char(D.PTARIH, 'DD.MM.YYYY')::varchar(20), D.NAKIT, D.KKARTI, D.NAKIT + D.KKARTI, D.TICKET, D.OTEL,
           D.CARI, D.NAKIT + D.KKARTI + D.TICKET + D.OTEL + D.CARI
    FROM kasa_gun_toplamlari(p_bas, p_son + 1) D
    ORDER BY D.PTARIH
$$;

-- ---------------------------------------------------------------------------------------------
-- X report: the day totals and the nine detail sections of the cashier's running report of a
-- day. Every routine takes the business day (PTARIH), the department (Null for every
-- department) and the invoiced-only switch (1 counts only bills with FATURALI = 1; 0 or Null
-- every bill). Open bills count with the closed ones: what is still at the table shows in the
-- report as the part of the day not yet collected. A bill kind (TUR) counts as a sale when it
-- reads "SATIS" once its surrounding blanks are removed, as the terminal reads it. The bills of
-- the day are found through the index on PTARIH, their lines and returned lines through the
-- indexes on FISID. Amounts are exact numeric sums.
-- ---------------------------------------------------------------------------------------------

-- The bills of one business day of a department (Null: all) under the invoiced-only switch.
CREATE OR REPLACE FUNCTION xreport_bills(p_tarih date, p_departman varchar, p_faturali integer)
RETURNS SETOF A_Adisyon
LANGUAGE sql STABLE AS $$
    SELECT *
      FROM A_Adisyon
     WHERE PTARIH = p_tarih
       AND (p_departman IS NULL OR DEPKODU = p_departman)
       AND (COALESCE(p_faturali, 0) <> 1 OR FATURALI = 1)
$$;

-- Day totals by bill kind, one row per TUR as stored: the sums of the bills' subtotal
-- (STOPLAM), discount (INDTOPLAM), amount due (TOPLAM), cash (ONAKIT), card (OKK), meal tickets
-- (OTICKET with OTICKET2 to OTICKET4), room account (OACIK) and customer account
-- (MUSTERIBAKIYE); the number of bills (ADISYONSAYISI) and of their guests (KISISAYISI).
CREATE OR REPLACE FUNCTION sp_XRaporuOlustur(p_tarih date, p_departman varchar, p_faturali integer)
RETURNS TABLE (TUR varchar, STOPLAM numeric, INDTOPLAM numeric, TOPLAM numeric, ONAKIT numeric,
               OKK numeric, OTICKET numeric, OACIK numeric, MUSTERIBAKIYE numeric,
               ADISYONSAYISI integer, KISISAYISI integer)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT a.TUR,
           COALESCE(SUM(a.STOPLAM), 0),
           COALESCE(SUM(a.INDTOPLAM), 0),
           COALESCE(SUM(a.TOPLAM), 0),
           COALESCE(SUM(a.ONAKIT), 0),
           COALESCE(SUM(a.OKK), 0),
           COALESCE(SUM(COALESCE(a.OTICKET, 0) + COALESCE(a.OTICKET2, 0) + COALESCE(a.OTICKET3, 0)
                        + COALESCE(a.OTICKET4, 0)), 0),
           COALESCE(SUM(a.OACIK), 0),
           COALESCE(SUM(a.MUSTERIBAKIYE), 0),
           COUNT(*)::integer,
           COALESCE(SUM(a.KISI), 0)::integer
      FROM xreport_bills(p_tarih, p_departman, p_faturali) a
     GROUP BY a.TUR
     ORDER BY a.TUR;
END;
$$;

-- Payments by fiscal payment device: per device number written on the day's bills
-- (OKCCihazNo), the device's name from PosCihazlar (Null for a device not registered there),
-- the card, cash, meal-ticket, room-account and customer-account sums of its sale bills and the
-- amount due (TOPLAM) of its cancelled ("IPTAL") bills. Bills without a device are left out.
CREATE OR REPLACE FUNCTION sp_XRaporPOSSatisIptal(p_tarih date, p_departman varchar, p_faturali integer)
RETURNS TABLE (OKCCihazNo text, KKart numeric, Nakit numeric, Ticket numeric, AcikHesap numeric,
               MusteriBakiye numeric, IptalToplam numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT (SELECT p.CihazAdi FROM PosCihazlar p WHERE p.PavoCihazNo = d.cihaz ORDER BY p.ID LIMIT 1),
           d.kart, d.nakit, d.ticket, d.acik, d.cari, d.iptal
      FROM (SELECT btrim(a.OKCCihazNo) AS cihaz,
                   COALESCE(SUM(a.OKK) FILTER (WHERE btrim(a.TUR) = 'SATIS'), 0) AS kart,
                   COALESCE(SUM(a.ONAKIT) FILTER (WHERE btrim(a.TUR) = 'SATIS'), 0) AS nakit,
                   COALESCE(SUM(COALESCE(a.OTICKET, 0) + COALESCE(a.OTICKET2, 0) + COALESCE(a.OTICKET3, 0)
                                + COALESCE(a.OTICKET4, 0)) FILTER (WHERE btrim(a.TUR) = 'SATIS'), 0) AS ticket,
                   COALESCE(SUM(a.OACIK) FILTER (WHERE btrim(a.TUR) = 'SATIS'), 0) AS acik,
                   COALESCE(SUM(a.MUSTERIBAKIYE) FILTER (WHERE btrim(a.TUR) = 'SATIS'), 0) AS cari,
                   COALESCE(SUM(a.TOPLAM) FILTER (WHERE btrim(a.TUR) = 'IPTAL'), 0) AS iptal
              FROM xreport_bills(p_tarih, p_departman, p_faturali) a
             WHERE btrim(COALESCE(a.OKCCihazNo, '')) <> ''
             GROUP BY btrim(a.OKCCihazNo)) d
     ORDER BY d.cihaz;
END;
$$;

-- The lines of the day's sale bills with the line waiter's name (his code when no user has it),
-- the product's name (its code when the product is gone) and group name (its group code when the
-- group row is gone, "Grupsuz" without a group).
CREATE OR REPLACE FUNCTION xreport_sale_lines(p_tarih date, p_departman varchar, p_faturali integer)
RETURNS TABLE (GARSONKODU integer, GarsonAdi varchar, GrupAdi varchar, UrunAdi varchar, ADET numeric,
               TUTAR numeric, IskontaTutar numeric, KDVHaricTutar numeric)
LANGUAGE sql STABLE AS $$
    SELECT s.GARSONKODU,
           COALESCE(w.ADI, s.GARSONKODU::varchar, '')::varchar,
           COALESCE(NULLIF(btrim(g.ADI), ''), NULLIF(btrim(u.GRUP), ''), 'Grupsuz')::varchar,
           COALESCE(u.ADI, s.URUNKODU, '')::varchar,
           s.ADET, s.TUTAR, s.IskontaTutar, s.KDVHaricTutar
      FROM xreport_bills(p_tarih, p_departman, p_faturali) a
      JOIN A_AdsSatir s ON s.FISID = a.ID
      LEFT JOIN URUN u ON u.KODU = s.URUNKODU
      LEFT JOIN UGRUP g ON g.KODU = u.GRUP
      LEFT JOIN korvalis."user" w ON w.KODU = s.GARSONKODU::varchar
     WHERE btrim(a.TUR) = 'SATIS'
$$;

-- Products sold on the day's sale bills: per product group and product, the sums of the lines'
-- quantities (ADET) and amounts (TUTAR, before the bill discount).
CREATE OR REPLACE FUNCTION sp_XRaporUrunSatis(p_tarih date, p_departman varchar, p_faturali integer)
RETURNS TABLE (GrupAdi varchar, UrunAdi varchar, Adet numeric, Tutar numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT x.GrupAdi, x.UrunAdi, COALESCE(SUM(x.ADET), 0), COALESCE(SUM(x.TUTAR), 0)
      FROM xreport_sale_lines(p_tarih, p_departman, p_faturali) x
     GROUP BY 1, 2
     ORDER BY 1, 2;
END;
$$;

-- Lines returned on the day's bills (A_AdsIade), of every bill kind: per waiter of the returned
-- line (the user's name, or his code when no user has it) and product, the sums of quantity and
-- amount. The day's bills are gathered first, so that their returned lines are read through the
-- index on FISID: joined, the planner may read the whole returns table to match them.
CREATE OR REPLACE FUNCTION sp_XRaporUrunIade(p_tarih date, p_departman varchar, p_faturali integer)
RETURNS TABLE (GarsonAdi varchar, UrunAdi varchar, Adet numeric, Tutar numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT COALESCE(w.ADI, i.GARSONKODU::varchar, '')::varchar,
           COALESCE(u.ADI, i.URUNKODU, '')::varchar,
           COALESCE(SUM(i.ADET), 0),
           COALESCE(SUM(i.TUTAR), 0)
      FROM A_AdsIade i
      LEFT JOIN URUN u ON u.KODU = i.URUNKODU
      LEFT JOIN korvalis."user" w ON w.KODU = i.GARSONKODU::varchar
     WHERE i.FISID = ANY (ARRAY(SELECT a.ID FROM xreport_bills(p_tarih, p_departman, p_faturali) a))
     GROUP BY 1, 2
     ORDER BY 1, 2;
END;
$$;

-- Lines of the bills of the day that were deleted into the archive (A_SilAdisyon by its PTARIH,
-- A_SilAdsSatir): per waiter of the line and product, the sums of quantity and amount.
CREATE OR REPLACE FUNCTION sp_XRaporSilinenUrun(p_tarih date, p_departman varchar, p_faturali integer)
RETURNS TABLE (GarsonAdi varchar, UrunAdi varchar, Adet numeric, Tutar numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT COALESCE(w.ADI, s.GARSONKODU::varchar, '')::varchar,
           COALESCE(u.ADI, s.URUNKODU, '')::varchar,
           COALESCE(SUM(s.ADET), 0),
           COALESCE(SUM(s.TUTAR), 0)
      FROM A_SilAdisyon a
      JOIN A_SilAdsSatir s ON s.FISID = a.ID
      LEFT JOIN URUN u ON u.KODU = s.URUNKODU
      LEFT JOIN korvalis."user" w ON w.KODU = s.GARSONKODU::varchar
     WHERE a.PTARIH = p_tarih
       AND (p_departman IS NULL OR a.DEPKODU = p_departman)
       AND (COALESCE(p_faturali, 0) <> 1 OR a.FATURALI = 1)
     GROUP BY 1, 2
     ORDER BY 1, 2;
END;
$$;

-- Customer account movements of the business day, per customer: the sums of BORC and ALACAK,
-- with the customer's title (Unvan, or the code when the customer is gone); DEPT is the
-- department. A bill's movement (ACOUNTER names a stored bill) counts for the bill's business
-- day (PTARIH), as the bill's payments do in the other sections: it is dated the calendar day of
-- the payment, so a bill paid after midnight but before GunSonuSaat still counts for the day
-- before. A movement entered by hand carries only the date typed and counts for that date. The
-- day's bills are gathered first, so that their movements are read through the index on
-- ACOUNTER (joined, the planner may read every movement to match them); those entered by hand
-- through the index on TARIH. Movements carry no invoice mark: the switch does not narrow them,
-- and the report passes 0.
CREATE OR REPLACE FUNCTION sp_XRaporCariHesap(p_tarih date, p_departman varchar, p_faturali integer)
RETURNS TABLE (Unvan varchar, ToplamBorc numeric, ToplamAlacak numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH day_movements AS (
        SELECT m.KODU, m.DEPT, m.BORC, m.ALACAK
          FROM A_MusIslem m
         WHERE m.ACOUNTER = ANY (ARRAY(SELECT a.ID FROM A_Adisyon a WHERE a.PTARIH = p_tarih))
        UNION ALL
        SELECT m.KODU, m.DEPT, m.BORC, m.ALACAK
          FROM A_MusIslem m
         WHERE m.TARIH >= p_tarih AND m.TARIH < p_tarih + 1
           AND NOT EXISTS (SELECT 1 FROM A_Adisyon a WHERE a.ID = m.ACOUNTER))
    SELECT COALESCE(c.Unvan, m.KODU, '')::varchar,
           COALESCE(SUM(m.BORC), 0),
           COALESCE(SUM(m.ALACAK), 0)
      FROM day_movements m
      LEFT JOIN A_Musteri c ON c.Kodu = m.KODU
     WHERE p_departman IS NULL OR m.DEPT = p_departman
     GROUP BY m.KODU, c.Unvan
     ORDER BY 1, m.KODU;
END;
$$;

-- Discounts on the lines of the day's sale bills (IskontaTutar, the bill discount spread over
-- its lines): per waiter code of the line and product, the sum of the discounts; lines without
-- a discount are left out. Ordered by the waiter code as a number.
CREATE OR REPLACE FUNCTION sp_XRaporUrunBazindaIndirim(p_tarih date, p_departman varchar,
                                                       p_faturali integer)
RETURNS TABLE (GarsonKodu varchar, UrunAdi varchar, ToplamTutar numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT COALESCE(x.GARSONKODU::varchar, '')::varchar, x.UrunAdi, SUM(x.IskontaTutar)
      FROM xreport_sale_lines(p_tarih, p_departman, p_faturali) x
     WHERE x.IskontaTutar <> 0
     GROUP BY x.GARSONKODU, 2
     ORDER BY x.GARSONKODU NULLS FIRST, 2;
END;
$$;

-- Waiters' sales by product on the day's sale bills: per waiter of the line and product, the
-- sums of quantity and of the amount without VAT after discount (KDVHaricTutar).
CREATE OR REPLACE FUNCTION sp_XRaporGarsonPerformans(p_tarih date, p_departman varchar,
                                                     p_faturali integer)
RETURNS TABLE (GarsonAdi varchar, UrunAdi varchar, Adet numeric, KDVHaricTutar numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT x.GarsonAdi, x.UrunAdi, COALESCE(SUM(x.ADET), 0), COALESCE(SUM(x.KDVHaricTutar), 0)
      FROM xreport_sale_lines(p_tarih, p_departman, p_faturali) x
     GROUP BY 1, 2
     ORDER BY 1, 2;
END;
$$;

-- Waiters' sales on the day's sale bills: per waiter of the line, the sums of the line
-- discounts (IskontaTutar) and of the amounts without VAT after discount (KDVHaricTutar).
CREATE OR REPLACE FUNCTION sp_XRaporGarsonSatisi(p_tarih date, p_departman varchar, p_faturali integer)
RETURNS TABLE (GarsonAdi varchar, IskontaTutar numeric, KDVHaricTutar numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT x.GarsonAdi, COALESCE(SUM(x.IskontaTutar), 0), COALESCE(SUM(x.KDVHaricTutar), 0)
      FROM xreport_sale_lines(p_tarih, p_departman, p_faturali) x
     GROUP BY 1
     ORDER BY 1;
END;
$$;

-- Service charges of the day's sale bills: per waiter of the bill, the number of bills that
-- carry a service charge (SatAdet) and the sum of the charges (SERVISTUTAR, which stays outside
-- the bill's VAT split and so is its own amount without VAT).
CREATE OR REPLACE FUNCTION sp_XRaporGarsonServis(p_tarih date, p_departman varchar, p_faturali integer)
RETURNS TABLE (GarsonAdi varchar, SatAdet numeric, KDVHaricTutar numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT COALESCE(w.ADI, a.GARSONKODU::varchar, '')::varchar,
           COUNT(*)::numeric,
           SUM(a.SERVISTUTAR)
      FROM xreport_bills(p_tarih, p_departman, p_faturali) a
      LEFT JOIN korvalis."user" w ON w.KODU = a.GARSONKODU::varchar
     WHERE btrim(a.TUR) = 'SATIS' AND a.SERVISTUTAR <> 0
     GROUP BY 1
     ORDER BY 1;
END;
$$;
