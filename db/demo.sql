-- Demo data: a small café counter. Applied once after schema.sql and functions.sql.
-- Sign-in: "Yönetici" (code 1) with the password admin123, "Kasiyer Ayşe" (code 2) with 1234.
-- The administrator password (module settings, printer settings, program date, deleted bills,
-- receipt correction, the bill list's delete and reopen) is 9999.
-- Other settings rows are not listed here: the terminal adds each one with its default at first use.

SET client_encoding = 'UTF8';

-- Users: passwords are stored only as bcrypt hashes.
INSERT INTO korvalis."user" (KODU, ADI, SIFRESI, GARSON, KASAYETKISI, SYSADMIN) VALUES
    ('1', 'Yönetici',     crypt('admin123', gen_salt('bf')), 0, 1, 1),
    ('2', 'Kasiyer Ayşe', crypt('1234', gen_salt('bf')),     1, 1, 0);

INSERT INTO gizli.YONETICI (SIFRESI) VALUES (crypt('9999', gen_salt('bf')));

-- Rights of the terminal (MODUL 'A'): the administrator may do everything in every window group;
-- the cashier may list and open products, customers and reports.
INSERT INTO korvalis.yetki (MODUL, KODU, FORM, LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, DETAY, RAPOR)
SELECT 'A', '1', f.FORM, 1, 1, 1, 1, 1, 1, 1, 1, 1
FROM (VALUES ('Rapor'), ('Urun'), ('Tanimlar'), ('Musteri'), ('Tanim')) AS f(FORM);

INSERT INTO korvalis.yetki (MODUL, KODU, FORM, LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, DETAY, RAPOR)
SELECT 'A', '2', f.FORM, 1, 0, 0, 0, 1, 0, 0, 0, 0
FROM (VALUES ('Urun'), ('Musteri'), ('Rapor')) AS f(FORM);

-- The quick-sale department. It takes quick-sale bills only, so it is not listed among the halls.
INSERT INTO DEPARTMAN (KODU, ADI, MUHKODU, KULLANICI, TUR, YI, GRUBU, GELIRGRUBU, ISLEMTURU, KDV,
                       ADISYON, BANKET, Y1S, Y2S, SonTarihKullanici, MODU)
VALUES ('22', 'Hızlı Satış', '', '1: Yönetici: ' || to_char(CURRENT_DATE, 'DD.MM.YYYY'), 'B', 1, '',
        '', 0, 0, 0, 0, 0, 0, '', 0);

-- Printers the product cards name as a product's production printer.
INSERT INTO A_Yazicilar (Adi, Yol) VALUES
    ('Bar',    'Bar_Termal'),
    ('Mutfak', 'Mutfak_Termal');

-- The fiscal payment device at the counter.
INSERT INTO PosCihazlar (PavoCihazNo, CihazAdi, Aktif) VALUES ('PAV1', 'Kasa Pavo', 1);

-- The production depot and income group a new product card starts with.
INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Ana Depo');
INSERT INTO GELIRGRUP (KODU, ADI) VALUES ('13', 'Yiyecek İçecek');

-- Product groups, in the order of their buttons.
INSERT INTO UGRUP (KODU, ADI, KULLANICI, SonTarihKullanici, MODU)
SELECT g.KODU, g.ADI, '1: Yönetici: ' || to_char(CURRENT_DATE, 'DD.MM.YYYY'), '', 0
FROM (VALUES ('01', 'Sıcak İçecekler'),
             ('02', 'Soğuk İçecekler'),
             ('03', 'Tatlılar'),
             ('04', 'Tost ve Sandviç'),
             ('05', 'Fırından'),
             ('06', 'Kuruyemiş')) AS g(KODU, ADI);

-- Products: code = group code + order (SIRA). Café-made goods carry the shop's own EAN-13 serial
-- barcodes (prefix 100), bought goods their maker's EAN-13, nuts sold by the kilo a scale (PLU)
-- code; their six-character product codes are what the scale prints on its labels.
-- Salep is out of season: not on the buttons, still found by its barcode.
INSERT INTO URUN (KODU, ADI, EKKOD, KDV, TURU, FIYAT, MALIYET, ORTALAMASATIS, GRUP, BIRIM, BIRIM2,
                  BIRIM3, KATSAYI2, KATSAYI3, CDEPART, HYERI, HEDEFCOST, AI, INDGRUP, BARKOD, SIRA,
                  KULLANICI, ODENMEZ, GGRUP, COSTYUZDE, KALAN, GOSTER, HLISTE, YAZICI, RECETEVAR,
                  SonTarihKullanici, MODU)
SELECT p.GRUP || p.SIRA, p.ADI, '', p.KDV,
       CASE p.KDV WHEN 10 THEN '0' WHEN 20 THEN '1' ELSE '2' END,
       p.FIYAT, round(p.FIYAT * 0.35, 2), 0, p.GRUP, p.BIRIM, 'YOK', 'YOK', 0, 0, '01', 0, 0, 0, 1,
       p.BARKOD, p.SIRA, '1: Yönetici: ' || to_char(CURRENT_DATE, 'DD.MM.YYYY'), 0, '13', 0, 0,
       p.GOSTER, 0, p.YAZICI, 'YOK', '', 0
FROM (VALUES
    ('01', '01',   'Çay',                   10,  25.00, 'Adet', '1000000000016', 1, 'Bar'),
    ('01', '02',   'Türk Kahvesi',          10,  90.00, 'Adet', '1000000000023', 1, 'Bar'),
    ('01', '03',   'Americano',             10, 110.00, 'Adet', '1000000000030', 1, 'Bar'),
    ('01', '04',   'Latte',                 10, 130.00, 'Adet', '1000000000047', 1, 'Bar'),
    ('01', '05',   'Sıcak Çikolata',        10, 120.00, 'Adet', '1000000000054', 1, 'Bar'),
    ('01', '06',   'Salep',                 10, 115.00, 'Adet', '1000000000061', 0, 'Bar'),
    ('02', '01',   'Ayran',                 10,  40.00, 'Adet', '8690000100019', 1, 'Bar'),
    ('02', '02',   'Limonata',              10,  95.00, 'Adet', '1000000000078', 1, 'Bar'),
    ('02', '03',   'Buzlu Latte',           10, 140.00, 'Adet', '1000000000085', 1, 'Bar'),
    ('02', '04',   'Maden Suyu',            10,  35.00, 'Adet', '8690000100026', 1, 'Bar'),
    ('02', '05',   'Su 0,5 L',              10,  20.00, 'Adet', '8690000100033', 1, 'Bar'),
    ('02', '06',   'Enerji İçeceği',        20,  85.00, 'Adet', '8690000100040', 1, 'Bar'),
    ('03', '01',   'San Sebastian',         10, 170.00, 'Adet', '1000000000092', 1, 'Mutfak'),
    ('03', '02',   'Brownie',               10, 120.00, 'Adet', '1000000000108', 1, 'Mutfak'),
    ('03', '03',   'Tiramisu',              10, 165.00, 'Adet', '1000000000115', 1, 'Mutfak'),
    ('03', '04',   'Fırın Sütlaç',          10, 110.00, 'Adet', '1000000000122', 1, 'Mutfak'),
    ('03', '05',   'Fıstıklı Baklava',      10, 190.00, 'Adet', '1000000000139', 1, 'Mutfak'),
    ('04', '01',   'Kaşarlı Tost',          10, 120.00, 'Adet', '1000000000146', 1, 'Mutfak'),
    ('04', '02',   'Karışık Tost',          10, 150.00, 'Adet', '1000000000153', 1, 'Mutfak'),
    ('04', '03',   'Avokadolu Sandviç',     10, 190.00, 'Adet', '1000000000160', 1, 'Mutfak'),
    ('04', '04',   'Hindi Füme Sandviç',    10, 175.00, 'Adet', '1000000000177', 1, 'Mutfak'),
    ('05', '01',   'Simit',                  1,  20.00, 'Adet', '1000000000184', 1, 'Mutfak'),
    ('05', '02',   'Peynirli Poğaça',       10,  35.00, 'Adet', '1000000000191', 1, 'Mutfak'),
    ('05', '03',   'Sade Açma',             10,  35.00, 'Adet', '1000000000207', 1, 'Mutfak'),
    ('05', '04',   'Tereyağlı Kruvasan',    10,  75.00, 'Adet', '1000000000214', 1, 'Mutfak'),
    ('05', '05',   'Su Böreği',             10,  95.00, 'Adet', '1000000000221', 1, 'Mutfak'),
    ('06', '0001', 'Antep Fıstığı',          1, 1250.00, 'Kilo', '200101',       1, 'Bar'),
    ('06', '0002', 'Kavrulmuş Fındık',       1,  780.00, 'Kilo', '200102',       1, 'Bar'),
    ('06', '0003', 'Kaju',                   1,  950.00, 'Kilo', '200103',       1, 'Bar'),
    ('06', '0004', 'Sarı Leblebi 200 g',     1,   65.00, 'Adet', '8690000100057', 1, 'Bar')
) AS p(GRUP, SIRA, ADI, KDV, FIYAT, BIRIM, BARKOD, GOSTER, YAZICI);

-- Customers: two package customers and two account customers.
INSERT INTO A_Musteri (Grup, Kodu, Unvan, Adres1, Adres2, Adres3, Adres4, VD, VDNO, TEL, TEL1, TEL2,
                       TEL3, TEL4, NOTE, KULLANICI, "LIMIT", CARDID, KTUTAR, TICKET, MAIL,
                       SonTarihKullanici, MODU)
SELECT c.Grup, c.Kodu, c.Unvan, c.Adres1, c.Adres2, '', '', c.VD, c.VDNO, c.TEL, '', '', '', '',
       c.NOTE, '1: Yönetici: ' || to_char(CURRENT_DATE, 'DD.MM.YYYY'), 0, '0', 0, 0, c.MAIL, '', 0
FROM (VALUES
    ('PAKET', 'M0001', 'Ahmet Yılmaz', 'Moda Cad. No: 12 D: 3', 'Kadıköy / İstanbul', '', '',
     '0532 410 22 17', 'Zili çalışmıyor, telefonla arayın', 'ahmet.yilmaz@example.com'),
    ('PAKET', 'M0002', 'Elif Kaya', 'Bahariye Cad. No: 48 D: 7', 'Kadıköy / İstanbul', '', '',
     '0545 318 64 09', '', 'elif.kaya@example.com'),
    ('CARI', 'M0003', 'Deniz Mimarlık Ltd. Şti.', 'Söğütlüçeşme Cad. No: 85 Kat: 2',
     'Kadıköy / İstanbul', 'Kadıköy', '2940517736', '0216 345 71 20', 'Ay sonu toplu fatura',
     'muhasebe@denizmimarlik.example.com'),
    ('CARI', 'M0004', 'Bora Yazılım A.Ş.', 'Rıhtım Cad. No: 21 Kat: 4', 'Kadıköy / İstanbul',
     'Kadıköy', '1840263597', '0216 418 09 55', 'Toplantı siparişleri',
     'ofis@borayazilim.example.com')
) AS c(Grup, Kodu, Unvan, Adres1, Adres2, VD, VDNO, TEL, NOTE, MAIL);

-- One plain layout for every report name the print commands ask for: the layout file is
-- rapor/<ID>.fr3 in the terminal's home folder, copied there from db/rapor by the set-up.
INSERT INTO RAPOR (ID, FISID, RAPORADI, RAPORICERIK, AKTIF, SIRA, KULLANICI, MODUL, SonTarihKullanici, MODU)
SELECT r.ID, r.ID, r.RAPORADI, r.RAPORICERIK, 1, 1, '1: Yönetici: ' || to_char(CURRENT_DATE, 'DD.MM.YYYY'),
       'A', '', 0
FROM (VALUES
    (1, 'AdsKasaRapor1', 'Yıllık kasa dökümü'),
    (2, 'AdsKasaRapor2', 'Aylık kasa dökümü'),
    (3, 'AdsKasaRapor3', 'Günlük kasa dökümü'),
    (4, 'UrunSatisTopMalLis', 'Ürün satış maliyet toplamı'),
    (5, 'Siladisyon', 'Silinen fişler'),
    (6, 'DetayliSatis', 'Detaylı ürün satışı'),
    (7, 'PosDepGunlukToplam', 'Günlük departman satışı'),
    (8, 'Durum', 'Satış analizi'),
    (9, 'LogListe', 'Değişiklik kayıtları'),
    (10, 'UrunGrupListesi', 'Ürün grup listesi'),
    (11, 'UrunDetayRapor', 'Ürün hareketleri'),
    (12, 'Urun Listesi', 'Ürün listesi'),
    (13, 'SatistakiUrunler', 'Satıştaki ürünler'),
    (14, 'Musteri Listesi', 'Müşteri listesi'),
    (15, 'Müşteri Hareket Listesi', 'Müşteri hareketleri'),
    (16, 'Müşteri Bakiye Listesi', 'Müşteri bakiyeleri'),
    (17, 'AcikAdisyonFis', 'Fiş listesi'),
    (18, 'AdisyonFisi', 'Adisyon fişi')
) AS r(ID, RAPORADI, RAPORICERIK);
