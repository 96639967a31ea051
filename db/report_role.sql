-- The rights of the user SQL reports' login on the working database: it connects, reads every
-- table and view of the terminal's schemas (also those made later) and nothing else. Applied by
-- the database's owner, the terminal's login, after schema.sql; again at any time without harm.
-- The role itself is made by the set-up (a database owner cannot make roles); its name comes in
-- the setting tezgo.report_role (PGOPTIONS="-c tezgo.report_role=tezgo_rapor" for psql).

DO $$
DECLARE
    reader text := current_setting('tezgo.report_role', true);
    schemas text;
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
END $$;
