-- The rights of the user SQL reports' login on the working database: it connects and reads every
-- table and view of the terminal's schemas public and korvalis (also those made later), but no
-- password or hash: not the users' SIFRESI, and nothing of the schema gizli, which holds the
-- administrator password's. Nothing else.
-- Applied by the database's owner, the terminal's login, after schema.sql; again at every start
-- without harm, so an existing database gets what a later version adds.
-- The role itself is made by the set-up (a database owner cannot make roles); its name comes in
-- the setting tezgo.report_role (PGOPTIONS="-c tezgo.report_role=tezgo_rapor" for psql).

DO $$
DECLARE
    reader text := current_setting('tezgo.report_role', true);
    schemas text;
    userColumns text;
BEGIN
    IF coalesce(reader, '') = '' THEN
        RAISE EXCEPTION 'tezgo.report_role names no role: set it to the reports'' login first';
    END IF;
    SELECT string_agg(quote_ident(nspname), ', ' ORDER BY nspname) INTO schemas
    FROM pg_namespace WHERE nspname IN ('public', 'korvalis');

    -- Only the roles named here may connect; nobody else makes temporary tables.
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), reader);
    EXECUTE format('GRANT USAGE ON SCHEMA %s TO %I', schemas, reader);
    EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %s TO %I', schemas, reader);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %s GRANT SELECT ON TABLES TO %I', schemas, reader);

    -- The users: every column but the password hash. Revoking the table's right revokes its
    -- columns' too, so the columns are granted afresh each time, new ones included. (Another
    -- program's database on the same server has neither table.)
    IF to_regclass('korvalis."user"') IS NOT NULL THEN
        SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO userColumns
        FROM pg_attribute
        WHERE attrelid = 'korvalis."user"'::regclass AND attnum > 0 AND NOT attisdropped
          AND attname <> 'sifresi';
        EXECUTE format('REVOKE SELECT ON korvalis."user" FROM %I', reader);
        EXECUTE format('GRANT SELECT (%s) ON korvalis."user" TO %I', userColumns, reader);
    END IF;

    -- The administrator password's hash has moved out of AYAR into the schema gizli, which the
    -- reports' login cannot reach (functions.sql, applied before this file, moves it). The row
    -- policies of an earlier version that hid its row from that login go once AYAR holds no such
    -- row of any program: until then they keep hiding it. Changing them waits for every terminal
    -- reading AYAR, so they change only when they are still there.
    IF to_regclass('public.ayar') IS NULL THEN
        RETURN;
    END IF;
    IF EXISTS (SELECT FROM public.AYAR WHERE Bolum = 'Sistem' AND Ayar = 'Yonetici sifresi') THEN
        RETURN;
    END IF;
    IF EXISTS (SELECT FROM pg_policies WHERE schemaname = 'public' AND tablename = 'ayar'
               AND policyname = 'ayar_no_password_for_reports') THEN
        DROP POLICY ayar_no_password_for_reports ON public.AYAR;
    END IF;
    IF EXISTS (SELECT FROM pg_policies WHERE schemaname = 'public' AND tablename = 'ayar'
               AND policyname = 'ayar_rows') THEN
        DROP POLICY ayar_rows ON public.AYAR;
    END IF;
    IF (SELECT relrowsecurity FROM pg_class WHERE oid = 'public.ayar'::regclass) THEN
        ALTER TABLE public.AYAR DISABLE ROW LEVEL SECURITY;
    END IF;
END $$;
