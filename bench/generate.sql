-- Benchmark data: two years of a busy café counter, applied by bench/generate.sh to a fresh
-- database made from db/schema.sql and db/functions.sql, in one transaction.
-- psql variables: seed (0 to 1, for setseed) and days (how many business days end yesterday).
-- Every random choice is drawn from the seeded generator in one process, so a run with the same
-- seed on the same day gives the same rows; dates are counted back from the day it runs.
-- About 400 bills a day with 5 lines on average, 5,000 products in 60 groups with their
-- barcodes, 2,000 customers with their account movements and the change log of daily work.
-- Every bill is paid and closed except a few open ones of today; a few were given away or
-- written off, had a product returned, or were deleted into the archive.

SET client_encoding = 'UTF8';
-- One process draws the random numbers, in scan order.
SET max_parallel_workers_per_gather = 0;
SET synchronous_commit = off;
SET work_mem = '256MB';
SELECT setseed(:seed);

-- The check digit of a 12-digit EAN-13 body.
CREATE FUNCTION pg_temp.ean13(body text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT body || ((10 - sum(substr(body, k, 1)::int * CASE WHEN k % 2 = 0 THEN 3 ELSE 1 END) % 10) % 10)::text
      FROM generate_series(1, 12) k
$$;

-- ---------------------------------------------------------------------------------------------
-- Users, rights, settings, departments and tables.
-- ---------------------------------------------------------------------------------------------

-- The manager (code 1, admin123) and seven cashiers (codes 2 to 8, 1234); hashes only.
INSERT INTO korvalis."user" (KODU, ADI, SIFRESI, GARSON, KASAYETKISI, SYSADMIN)
SELECT u.KODU, u.ADI, crypt(u.SIFRE, gen_salt('bf')), u.GARSON, 1, u.SYSADMIN
  FROM (VALUES ('1', 'Yönetici', 'admin123', 0, 1)) AS u(KODU, ADI, SIFRE, GARSON, SYSADMIN)
UNION ALL
SELECT n::text, 'Kasiyer ' || (ARRAY['Ayşe', 'Mehmet', 'Zeynep', 'Emre', 'Elif', 'Burak', 'Selin'])[n - 1],
       crypt('1234', gen_salt('bf')), 1, 1, 0
  FROM generate_series(2, 8) n;

INSERT INTO korvalis.yetki (MODUL, KODU, FORM, LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, DETAY, RAPOR)
SELECT 'A', u.KODU, f.FORM, 1, a, a, a, 1, a, a, a, 1
  FROM (SELECT KODU, CASE WHEN SYSADMIN = 1 THEN 1 ELSE 0 END AS a FROM korvalis."user") u
 CROSS JOIN (VALUES ('Rapor'), ('Urun'), ('Tanimlar'), ('Musteri'), ('Tanim')) AS f(FORM);

-- The settings a counter in use has written with their defaults.
INSERT INTO AYAR (Bolum, Modul, Ayar, Deger) VALUES
    ('POS Genel', 'POS', 'GunSonuSaat', '06:00:00'),
    ('POS Genel', 'POS', 'Hizli Satis Departmani', '22'),
    ('POS Genel', 'POS', 'Indirim Kurali', '0'),
    ('POS Genel', 'POS', 'Terazivar', '0'),
    ('Indirim', 'POS', 'Indirim Yuzdesi', '10'),
    ('Odeme Islem', 'POS', 'Odeme alirken fis yazmadiysa sorma', '0'),
    ('Odeme Islem', 'POS', 'Hizli mod Odeme alirken uretim fisi gonder', '0'),
    ('X Raporu', 'POS', 'Faturalı rapor', '0'),
    ('Adisyon', 'POS', 'LogKaydet', '1');
INSERT INTO gizli.YONETICI (SIFRESI) VALUES (crypt('admin123', gen_salt('bf')));

INSERT INTO DEPARTMAN (KODU, ADI, MUHKODU, KULLANICI, TUR, ADISYON, SonTarihKullanici) VALUES
    ('22', 'Hızlı Satış', '', '1: Yönetici:', 'B', 0, ''),
    ('20', 'Paket Satış', '', '1: Yönetici:', 'B', 0, ''),
    ('01', 'Salon', '', '1: Yönetici:', 'B', 1, ''),
    ('02', 'Bahçe', '', '1: Yönetici:', 'B', 1, ''),
    ('03', 'Teras', '', '1: Yönetici:', 'B', 1, '');

INSERT INTO A_Masa (DEPART, MASANO, KISISY, STATU, XPOS, YPOS, ISIM)
SELECT d, n::text, 4, 0, (n - 1) % 5 * 120, (n - 1) / 5 * 120, 'Masa ' || n
  FROM unnest(ARRAY['01', '02', '03']) d CROSS JOIN generate_series(1, 20) n;

INSERT INTO A_Yazicilar (Adi, Yol) VALUES ('Bar', 'Bar_Termal'), ('Mutfak', 'Mutfak_Termal');
INSERT INTO PosCihazlar (PavoCihazNo, CihazAdi, Aktif) VALUES ('PAV1', 'Kasa Pavo', 1);

-- ---------------------------------------------------------------------------------------------
-- Product groups and products. Product codes are the group code and a four-digit order: six
-- characters, as scale labels carry them. Most products carry the shop's own EAN-13 serial code
-- (prefix 100), bought goods their maker's EAN-13, goods sold by the kilo a scale code "2" and
-- five digits. About one product in twelve is off the buttons.
-- ---------------------------------------------------------------------------------------------

INSERT INTO UGRUP (ID, KODU, ADI, KULLANICI, SonTarihKullanici, MODU)
SELECT g, lpad(g::text, 2, '0'),
       (ARRAY['Sıcak İçecekler', 'Soğuk İçecekler', 'Tatlılar', 'Tost ve Sandviç', 'Fırından', 'Kuruyemiş',
              'Kahvaltılık', 'Salatalar', 'Makarnalar', 'Şarküteri', 'Şekerleme', 'Paketli Ürünler'])[(g - 1) % 12 + 1]
           || ' ' || ((g - 1) / 12 + 1),
       '1: Yönetici:', '', 0
  FROM generate_series(1, 60) g;

INSERT INTO URUN (ID, KODU, ADI, EKKOD, KDV, TURU, FIYAT, MALIYET, GRUP, BIRIM, CDEPART, BARKOD, SIRA,
                  KULLANICI, GGRUP, GOSTER, YAZICI, SonTarihKullanici, MODU)
SELECT p.i, p.grup || lpad(p.sira::text, 4, '0'), p.adi, '', p.kdv, CASE p.kdv WHEN 10 THEN '0' WHEN 20 THEN '1' ELSE '2' END,
       p.fiyat, round(p.fiyat * 0.35, 2), p.grup, CASE WHEN p.kind = 'kilo' THEN 'Kilo' ELSE 'Adet' END, '01',
       CASE p.kind
           WHEN 'kilo' THEN '2' || lpad(p.i::text, 5, '0')
           WHEN 'maker' THEN pg_temp.ean13('8690' || lpad(p.i::text, 8, '0'))
           ELSE pg_temp.ean13('100' || lpad(p.i::text, 9, '0'))
       END,
       lpad(p.sira::text, 4, '0'), '1: Yönetici:', '13', p.goster,
       CASE WHEN p.g % 12 IN (1, 2) THEN 'Bar' ELSE 'Mutfak' END, '', 0
  FROM (SELECT i, (i - 1) % 60 + 1 AS g, lpad(((i - 1) % 60 + 1)::text, 2, '0') AS grup, (i - 1) / 60 + 1 AS sira,
               (ARRAY['Çay', 'Kahve', 'Limonata', 'Kek', 'Kurabiye', 'Tost', 'Sandviç', 'Poğaça', 'Börek',
                      'Fındık', 'Salata', 'Makarna', 'Peynir', 'Lokum', 'Çikolata', 'Bisküvi', 'Meyve Suyu',
                      'Gazoz', 'Pasta', 'Simit'])[(i - 1) % 20 + 1]
                   || ' ' || (ARRAY['Klasik', 'Büyük', 'Küçük', 'Özel', 'Ev Yapımı', 'Light', 'Çifte',
                                    'Bol', 'Sade', 'Karışık'])[(i - 1) / 20 % 10 + 1]
                   || ' ' || i AS adi,
               CASE WHEN r1 < 0.08 THEN 1 WHEN r1 < 0.25 THEN 20 ELSE 10 END AS kdv,
               round((5 + 495 * r2 ^ 2)::numeric) + CASE WHEN r3 < 0.3 THEN 0.5 ELSE 0 END AS fiyat,
               CASE WHEN r3 > 0.96 THEN 'kilo' WHEN r3 > 0.90 THEN 'maker' ELSE 'own' END AS kind,
               CASE WHEN r4 < 0.92 THEN 1 ELSE 0 END AS goster
          FROM (SELECT i, random() AS r1, random() AS r2, random() AS r3, random() AS r4
                  FROM generate_series(1, 5000) i) r) p;

-- ---------------------------------------------------------------------------------------------
-- Customers: the first 800 keep an account (CARI), the others are package customers.
-- ---------------------------------------------------------------------------------------------

INSERT INTO A_Musteri (ID, Grup, Kodu, Unvan, Adres1, Adres2, Adres3, Adres4, VD, VDNO, TEL, TEL1, TEL2, TEL3,
                       TEL4, NOTE, KULLANICI, "LIMIT", CARDID, KTUTAR, TICKET, MAIL, SonTarihKullanici, MODU)
SELECT i, CASE WHEN i <= 800 THEN 'CARI' ELSE 'PAKET' END, 'M' || lpad(i::text, 4, '0'),
       (ARRAY['Ahmet', 'Elif', 'Mehmet', 'Zeynep', 'Can', 'Ece', 'Murat', 'Deniz', 'Oğuz', 'Şule', 'İsmail',
              'Gül'])[(i - 1) % 12 + 1]
           || ' ' || (ARRAY['Yılmaz', 'Kaya', 'Demir', 'Şahin', 'Çelik', 'Yıldız', 'Aydın', 'Öztürk', 'Arslan',
                            'Doğan', 'Kılıç', 'Aslan', 'Çetin', 'Koç', 'Kurt'])[(i - 1) / 12 % 15 + 1]
           || CASE WHEN i <= 800 AND i % 4 = 0 THEN ' Ltd. Şti.' ELSE '' END,
       (ARRAY['Moda Cad.', 'Bahariye Cad.', 'Rıhtım Cad.', 'Söğütlüçeşme Cad.', 'Bağdat Cad.'])[i % 5 + 1]
           || ' No: ' || (i % 120 + 1),
       'Kadıköy / İstanbul', '', '', CASE WHEN i <= 800 THEN 'Kadıköy' ELSE '' END,
       CASE WHEN i <= 800 THEN lpad((1000000000 + i * 7919)::text, 10, '0') ELSE '' END,
       '05' || lpad((320000000 + i * 104729 % 99999999)::text, 9, '0'), '', '', '', '', '', '1: Yönetici:',
       CASE WHEN i <= 800 THEN 5000 ELSE 0 END, '0', 0, 0, 'musteri' || i || '@example.com', '', 0
  FROM generate_series(1, 2000) i;

-- ---------------------------------------------------------------------------------------------
-- Bills and lines. Bills open between 07:00 and 23:00, most around mid-afternoon; their IDs
-- follow the opening time. Three in four are quick sales, the rest table and package bills.
-- ---------------------------------------------------------------------------------------------

CREATE TEMP TABLE gen_day AS
SELECT d::date AS day,
       320 + floor(random() * 141)::int + CASE WHEN extract(isodow FROM d) >= 6 THEN 60 ELSE 0 END AS n,
       15 + floor(random() * 21)::int AS nlog
  FROM generate_series(current_date - :days, current_date - 1, interval '1 day') d;

CREATE TEMP TABLE gen_bill AS
SELECT row_number() OVER (ORDER BY x.opened, x.r_kind)::int AS id, x.*,
       CASE WHEN x.r_kind < 0.75 THEN '22' WHEN x.r_kind < 0.95 THEN '0' || (1 + floor(x.r_misc * 3))::int ELSE '20' END AS dep,
       CASE WHEN x.r_disc < 0.03 THEN 10 ELSE 0 END AS indoran,
       CASE WHEN x.r_pay < 0.50 THEN 'cash' WHEN x.r_pay < 0.82 THEN 'card' WHEN x.r_pay < 0.90 THEN 'split'
            WHEN x.r_pay < 0.95 THEN 'ticket' WHEN x.r_pay < 0.98 THEN 'account' ELSE 'cash' END AS pay
  FROM (SELECT g.day,
               date_trunc('second', g.day + interval '7 hours' + (random() + random()) * interval '8 hours') AS opened,
               random() AS r_kind, random() AS r_pay, random() AS r_misc, random() AS r_disc,
               1 + floor(random() * 9)::int AS nlines, 2 + floor(random() * 7)::int AS waiter
          FROM gen_day g CROSS JOIN LATERAL generate_series(1, g.n)) x;

-- Popular products are chosen far more often than the rest; goods sold by the kilo are weighed.
CREATE TEMP TABLE gen_line AS
SELECT x.fisid, x.k, u.KODU AS urunkodu, u.FIYAT AS fiyat, u.KDV AS kdv,
       CASE WHEN u.BIRIM = 'Kilo' THEN round((0.1 + x.r_qty * 1.4)::numeric, 3)
            WHEN x.r_qty < 0.85 THEN 1 WHEN x.r_qty < 0.97 THEN 2 ELSE 3 END AS adet
  FROM (SELECT b.id AS fisid, k, least(5000, 1 + floor(5000 * random() ^ 3))::int AS pidx, random() AS r_qty
          FROM gen_bill b CROSS JOIN LATERAL generate_series(1, b.nlines) k) x
  JOIN URUN u ON u.ID = x.pidx;

-- Line amounts, the bill discount spread over the lines and the VAT split, computed as the
-- server's bill recomputation does.
INSERT INTO A_AdsSatir (FISID, URUNKODU, ACIKLAMA, ADET, BIRIMFIYAT, TUTAR, GARSONKODU, H, SIP, YAZ, EKYAZ,
                        PARCALIYAZ, TESLIM, BARKOD, LSIRA, SiraNo, SIPARISTARIHI, PTARIH, KdvOran, KdvTutari,
                        KDVHaricTutar, IskontaOran, IskontaTutar, SonTarihKullanici, MODU)
SELECT f.fisid, f.urunkodu, '', f.adet, f.fiyat, f.tutar, f.waiter, 0, 1, 1, 0, 0, 0, '', f.k, 1,
       f.opened + f.k * interval '10 seconds', f.day, f.kdv,
       (f.tutar - f.isk) - round((f.tutar - f.isk) * 100 / (100 + f.kdv), 4),
       round((f.tutar - f.isk) * 100 / (100 + f.kdv), 4),
       CASE WHEN f.disc = 0 THEN 0 ELSE f.indoran END, f.isk, '', 0
  FROM (SELECT s.*, s.share + CASE WHEN s.rank = 1 THEN s.disc - sum(s.share) OVER (PARTITION BY s.fisid) ELSE 0 END AS isk
          FROM (SELECT d.*, CASE WHEN d.disc = 0 THEN 0 ELSE round(d.tutar * d.disc / d.sub, 4) END AS share
                  FROM (SELECT l.*, CASE WHEN l.indoran = 0 OR l.sub <= 0 THEN 0
                                         ELSE least(round(l.sub * l.indoran / 100, 2), l.sub) END AS disc
                          FROM (SELECT gl.*, b.day, b.opened, b.waiter, b.indoran,
                                       sum(gl.tutar) OVER (PARTITION BY gl.fisid) AS sub,
                                       row_number() OVER (PARTITION BY gl.fisid ORDER BY gl.tutar DESC, gl.k DESC) AS rank
                                  FROM (SELECT g.*, round_half_even(g.adet * g.fiyat, 4) AS tutar FROM gen_line g) gl
                                  JOIN gen_bill b ON b.id = gl.fisid) l) d) s) f
 ORDER BY f.fisid, f.k;

-- Headers with the totals of their lines, paid as their payment kind says and closed.
INSERT INTO A_Adisyon (ID, DEPKODU, MASANO, TARIH, ASAATI, KSAATI, FISNO, ODERNO, ADISYONNO, GARSONKODU,
                       YETKILIKODU, TUR, MUSTERIKODU, MUSTERIADI, MUSTERIBAKIYE, INDORAN, INDTOPLAM, SERVISORAN,
                       SERVISTUTAR, STOPLAM, TOPLAM, KDV, MATRAH, ONAKIT, OKK, OTICKET, OTICKET2, OTICKET3,
                       OTICKET4, OACIK, YTOPLAM, ITOPLAM, DTOPLAM, FUNVANI, FADRESI, FVD, FVDNO, KISI, MODANO,
                       MKNO, FISLI, FATURALI, KREDILI, INDIRIMLI, ACIKLAMA, PTARIH, OKCCihazNo, MODU)
SELECT b.id, b.dep,
       'Z' || CASE b.dep WHEN '22' THEN 'HIZLI' WHEN '20' THEN 'PAKET' ELSE (1 + floor(b.r_misc * 20))::int::text END,
       b.opened, b.opened,
       b.opened + CASE WHEN b.dep IN ('22', '20') THEN 1 + b.r_misc * 4 ELSE 20 + b.r_misc * 70 END * interval '1 minute',
       '', '0', 0, b.waiter, b.waiter, 'SATIS',
       CASE WHEN b.pay = 'account' THEN c.Kodu ELSE 'HIZLI' END,
       CASE WHEN b.pay = 'account' THEN c.Unvan ELSE 'Hızlı Satış' END,
       CASE WHEN b.pay = 'account' THEN t.toplam ELSE 0 END,
       b.indoran, t.disc, 0, 0, t.sub, t.toplam, round(t.vat, 0), t.base,
       CASE b.pay WHEN 'cash' THEN t.toplam WHEN 'split' THEN round(t.toplam * 0.4, 2) ELSE 0 END,
       CASE b.pay WHEN 'card' THEN t.toplam WHEN 'split' THEN t.toplam - round(t.toplam * 0.4, 2) ELSE 0 END,
       CASE WHEN b.pay = 'ticket' THEN t.toplam ELSE 0 END, 0, 0, 0, 0, 0, 0, 0,
       CASE WHEN b.pay = 'account' THEN c.Unvan ELSE '' END, '', CASE WHEN b.pay = 'account' THEN c.VD ELSE '' END,
       CASE WHEN b.pay = 'account' THEN c.VDNO ELSE '11111111111' END,
       1, '', 0,
       CASE WHEN b.pay IN ('card', 'split') THEN 0 ELSE 1 END, CASE WHEN b.pay IN ('card', 'split') THEN 1 ELSE 0 END,
       0, CASE WHEN t.disc > 0 THEN 1 ELSE 0 END, '', b.day, CASE WHEN b.pay IN ('card', 'split') THEN 'PAV1' ELSE '' END, 0
  FROM gen_bill b
  JOIN (SELECT FISID, sum(TUTAR) AS sub, sum(IskontaTutar) AS disc, sum(KDVHaricTutar) AS base, sum(KdvTutari) AS vat,
               round(sum(TUTAR) - sum(IskontaTutar), 2) AS toplam
          FROM A_AdsSatir GROUP BY FISID) t ON t.FISID = b.id
  LEFT JOIN A_Musteri c ON c.ID = 1 + floor(b.r_misc * 800)::int;

-- ---------------------------------------------------------------------------------------------
-- Customer account movements: every bill put on an account is a debit; each customer pays his
-- month's debits on the fifth of the next month.
-- ---------------------------------------------------------------------------------------------

INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, DEPT, ENO, BORC, ALACAK, KULLANICI, ACIKLAMA, SonTarihKullanici, MODU)
SELECT a.MUSTERIKODU, date_trunc('day', a.TARIH), a.ID, a.DEPKODU, a.ID || ' Nolu Adisyon', a.MUSTERIBAKIYE, 0,
       a.GARSONKODU || ': Kasiyer: ' || to_char(a.TARIH, 'DD.MM.YYYY'), '', '', 0
  FROM A_Adisyon a
 WHERE a.MUSTERIBAKIYE <> 0
 ORDER BY a.ID;

INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, DEPT, ENO, BORC, ALACAK, KULLANICI, ACIKLAMA, SonTarihKullanici, MODU)
SELECT m.KODU, m.paid, 0, '', '', 0, m.total, '1: Yönetici: ' || to_char(m.paid, 'DD.MM.YYYY'), 'Tahsilat', '', 0
  FROM (SELECT KODU, date_trunc('month', TARIH) + interval '1 month 4 days' AS paid, sum(BORC) AS total
          FROM A_MusIslem GROUP BY KODU, date_trunc('month', TARIH)) m
 WHERE m.paid < current_date
 ORDER BY m.paid, m.KODU;

-- ---------------------------------------------------------------------------------------------
-- The change log of daily work: price and card edits, a few deletions.
-- ---------------------------------------------------------------------------------------------

INSERT INTO LOG (TARIH, SAAT, KULLANICI, ISLEM, TABLO, KAYITNO, DEGISIKLIK, SonTarihKullanici, MODU)
SELECT x.day, to_char(time '09:00' + x.r_time * interval '12 hours', 'HH24:MI:SS'), '1: Yönetici:',
       CASE WHEN x.r_kind < 0.85 THEN 'DUZENLE' ELSE 'SIL' END,
       CASE WHEN x.r_kind < 0.60 THEN 'URUN' WHEN x.r_kind < 0.75 THEN 'A_Musteri' WHEN x.r_kind < 0.85 THEN 'UGRUP'
            ELSE 'A_MusIslem' END,
       (1 + floor(x.r_rec * 2000))::int::text,
       CASE WHEN x.r_kind < 0.60 THEN 'FIYAT: ' || (10 + floor(x.r_rec * 200))::int || ' --> '
                                      || (12 + floor(x.r_rec * 210))::int || '/ '
            WHEN x.r_kind < 0.75 THEN 'TEL: 0532 000 00 00 --> 0532 111 11 11/ '
            WHEN x.r_kind < 0.85 THEN 'ADI: Tatlılar --> Tatlılar 1/ '
            -- A deletion logs every column of the deleted row.
            ELSE 'ID : ' || (1 + floor(x.r_rec * 2000))::int || E'\r\nKODU : M'
                 || lpad((1 + floor(x.r_rec * 800))::int::text, 4, '0') || E'\r\nTARIH : '
                 || to_char(x.day, 'DD.MM.YYYY') || E'\r\nACOUNTER : 0\r\nDEPT : \r\nENO : \r\nBORC : 0\r\nALACAK : '
                 || (50 + floor(x.r_rec * 900))::int || E'\r\nACIKLAMA : Tahsilat\r\n' END,
       '', 0
  FROM (SELECT g.day, random() AS r_time, random() AS r_kind, random() AS r_rec
          FROM gen_day g CROSS JOIN LATERAL generate_series(1, g.nlog)) x
 ORDER BY x.day, x.r_time;

-- ---------------------------------------------------------------------------------------------
-- What the reports find besides plain sales, drawn after everything above so that the rows above
-- stay as they are: bills given away (IKRAM) or written off (ZAYII), lines returned on the order
-- terminals, bills deleted into the archive, and the account movements of the package customers.
-- ---------------------------------------------------------------------------------------------

CREATE TEMP TABLE gen_extra AS
SELECT ID, random() AS r_kind, random() AS r_return, random() AS r_delete, random() AS r_minutes
  FROM A_Adisyon
 ORDER BY ID;

-- About one cash bill in a hundred is given away and one in three hundred written off: nothing
-- is collected for them.
UPDATE A_Adisyon a
   SET TUR = CASE WHEN e.r_kind < 0.010 THEN 'IKRAM' ELSE 'ZAYII' END, ONAKIT = 0
  FROM gen_extra e
 WHERE e.ID = a.ID AND e.r_kind < 0.0133 AND a.ONAKIT = a.TOPLAM AND a.MUSTERIBAKIYE = 0;

-- One bill in forty had a product returned before it was paid: a row in A_AdsIade for a product
-- of one of its lines, at the line's price and waiter; the bill's lines and totals are what
-- remained.
INSERT INTO A_AdsIade (FISID, URUNKODU, ACIKLAMA, ADET, BIRIMFIYAT, TUTAR, GARSONKODU, SIP, PTARIH)
SELECT s.FISID, s.URUNKODU, 'İade', 1, s.BIRIMFIYAT, s.BIRIMFIYAT, s.GARSONKODU, 1, s.PTARIH
  FROM gen_extra e
  JOIN A_AdsSatir s ON s.FISID = e.ID AND s.LSIRA = 1
 WHERE e.r_return < 0.025
 ORDER BY s.FISID;

-- One bill in two hundred without an account movement was deleted a few minutes after it was
-- closed, by the manager: moved into the archive by the server's own bill deletion, then dated
-- to that moment (the deletion stamps the time it runs).
CREATE TEMP TABLE gen_deleted AS
SELECT a.ID, a.KSAATI + (1 + floor(e.r_minutes * 20)::int) * interval '1 minute' AS silinme
  FROM A_Adisyon a JOIN gen_extra e ON e.ID = a.ID
 WHERE e.r_delete < 0.005 AND a.MUSTERIBAKIYE = 0 AND a.KSAATI IS NOT NULL
 ORDER BY a.ID;

SELECT count(*) FROM (SELECT up_AdisyonSil('1', ID) FROM gen_deleted ORDER BY ID) d;
UPDATE A_SilAdisyon a SET SILINMETARIHI = d.silinme FROM gen_deleted d WHERE a.ID = d.ID;
UPDATE A_SilAdsSatir s SET SILINMETARIHI = d.silinme FROM gen_deleted d WHERE s.FISID = d.ID;
UPDATE A_SilAdsIade i SET SILINMETARIHI = d.silinme FROM gen_deleted d WHERE i.FISID = d.ID;

-- The package customers' accounts, kept by hand in the movement window: each has from two to
-- twenty orders put on his account over the two years, and pays most of them some days later.
INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, DEPT, ENO, BORC, ALACAK, KULLANICI, ACIKLAMA, SonTarihKullanici, MODU)
SELECT x.KODU, x.tarih, 0, '20', x.eno, x.borc, x.alacak, '1: Yönetici: ' || to_char(x.tarih, 'DD.MM.YYYY'),
       x.aciklama, '', 0
  FROM (SELECT o.KODU, o.n, t.tarih, t.eno, t.borc, t.alacak, t.aciklama
          FROM (SELECT c.Kodu AS KODU, n, random() AS r_day, random() AS r_amount, random() AS r_paid
                  FROM A_Musteri c
                 CROSS JOIN LATERAL generate_series(1, 2 + floor(random() * 19)::int) n
                 WHERE c.Grup = 'PAKET') o
         CROSS JOIN LATERAL (
                SELECT date_trunc('minute', current_date - :days + o.r_day * (:days - 14) * interval '1 day'
                                            + interval '11 hours') AS tarih,
                       'Paket ' || o.n AS eno, round((40 + 460 * o.r_amount)::numeric, 2) AS borc,
                       0::numeric AS alacak, 'Paket sipariş' AS aciklama
                UNION ALL
                SELECT date_trunc('minute', current_date - :days + o.r_day * (:days - 14) * interval '1 day'
                                            + interval '11 hours') + (3 + floor(o.r_paid * 10)::int) * interval '1 day',
                       '', 0, round((40 + 460 * o.r_amount)::numeric, 2), 'Tahsilat'
                 WHERE o.r_paid < 0.85) t) x
 ORDER BY x.tarih, x.KODU, x.n;

-- Explicit IDs were given above: new rows continue after them.
-- A deleted bill keeps its ID in the archive, so new bills continue after the archived ones too.
SELECT setval(pg_get_serial_sequence('a_adisyon', 'id'),
              (SELECT max(ID) FROM (SELECT ID FROM A_Adisyon UNION ALL SELECT ID FROM A_SilAdisyon) a));
SELECT setval(pg_get_serial_sequence('urun', 'id'), (SELECT max(ID) FROM URUN));
SELECT setval(pg_get_serial_sequence('ugrup', 'id'), (SELECT max(ID) FROM UGRUP));
SELECT setval(pg_get_serial_sequence('a_musteri', 'id'), (SELECT max(ID) FROM A_Musteri));

-- ---------------------------------------------------------------------------------------------
-- Today's open bills: three quick sales waiting at the counter (one still empty) and four tables.
-- ---------------------------------------------------------------------------------------------

WITH open_bill AS (
    INSERT INTO A_Adisyon (DEPKODU, MASANO, TARIH, ASAATI, FISNO, ODERNO, ADISYONNO, GARSONKODU, YETKILIKODU, TUR,
                           MUSTERIKODU, MUSTERIADI, FVDNO, KISI, MODANO, MKNO, FISLI, FATURALI, KREDILI, INDIRIMLI,
                           ACIKLAMA, FADRESI, PTARIH, OKCCihazNo, MODU)
    SELECT o.dep, o.masa, localtimestamp - o.age, localtimestamp - o.age, '', '0', 0, 2, 2, 'SATIS', 'HIZLI',
           'Hızlı Satış', '11111111111', 1, '', 0, 1, 0, 0, 0, '', '', current_date, '', 0
      FROM (VALUES ('01', '5', interval '40 minutes'), ('01', '7', interval '25 minutes'),
                   ('02', '3', interval '15 minutes'), ('22', 'HIZLI', interval '9 minutes'),
                   ('03', '12', interval '5 minutes'), ('22', 'HIZLI', interval '4 minutes'),
                   ('22', 'HIZLI', interval '1 minute')) AS o(dep, masa, age)
     ORDER BY o.age DESC
    RETURNING ID, ASAATI
), numbered AS (
    SELECT ID, ASAATI, row_number() OVER (ORDER BY ID)::int AS n FROM open_bill
)
INSERT INTO A_AdsSatir (FISID, URUNKODU, ACIKLAMA, ADET, BIRIMFIYAT, TUTAR, GARSONKODU, H, SIP, YAZ, PTARIH, KdvOran,
                        SIPARISTARIHI, SiraNo)
SELECT b.ID, u.KODU, '', 1, u.FIYAT, u.FIYAT, 2, 0, 1, 1, current_date, u.KDV, b.ASAATI, 1
  FROM numbered b
 CROSS JOIN LATERAL generate_series(1, (ARRAY[6, 4, 2, 3, 1, 2, 0])[b.n]) k
  JOIN URUN u ON u.ID = b.n * 37 + k * 5
 ORDER BY b.ID, k;

SELECT up_AdisyonTutarHesapla(ID) FROM A_Adisyon WHERE KSAATI IS NULL;
