-- The rights of the user SQL reports' login on the working database: it connects and reads every
-- table and view of the terminal's schemas (also those made later), but no password or hash:
-- neither the users' SIFRESI nor the administrator password's row of AYAR. Nothing else.
-- Applied by the database's owner, the terminal's login, after schema.sql; again at every start
-- without harm, so an existing database gets what a later version adds.
-- The role itself is made by the set-up (a database owner cannot make roles); its name comes in
-- the setting tezgo.report_role (PGOPTIONS="-c tezgo.report_role=tezgo_rapor" for psql).

DO $$
DECLARE
    reader text := current_setting('tezgo.report_role', true);
    schemas text;
    userColumns text;
    hiddenFrom name[];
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

    -- The settings: every row but the administrator password's hash. The owner, the terminal's
    -- login, is not subject to row security; every other role keeps every row, as before. The
    -- table and its policies change only when they are not so yet: altering them waits for every
    -- terminal reading AYAR.
    IF to_regclass('public.ayar') IS NULL THEN
        RETURN;
    END IF;
    IF NOT (SELECT relrowsecurity FROM pg_class WHERE oid = 'public.ayar'::regclass) THEN
        ALTER TABLE public.AYAR ENABLE ROW LEVEL SECURITY;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_policies
                   WHERE schemaname = 'public' AND tablename = 'ayar' AND policyname = 'ayar_rows') THEN
        CREATE POLICY ayar_rows ON public.AYAR USING (true) WITH CHECK (true);
    END IF;
    SELECT roles INTO hiddenFrom FROM pg_policies
    WHERE schemaname = 'public' AND tablename = 'ayar' AND policyname = 'ayar_no_password_for_reports';
    IF NOT FOUND THEN
        EXECUTE format('CREATE POLICY ayar_no_password_for_reports ON public.AYAR AS RESTRICTIVE FOR SELECT '
                       'TO %I USING (NOT (Bolum = %L AND Ayar = %L))', reader, 'Sistem', 'Yonetici sifresi');
    ELSIF hiddenFrom <> ARRAY[reader]::name[] THEN
        EXECUTE format('ALTER POLICY ayar_no_password_for_reports ON public.AYAR TO %I', reader);
    END IF;
END $$;
