-- Spanish text comparison: case-insensitive, accent-sensitive, as the
-- program's SQL Server collation behaved.
CREATE COLLATION IF NOT EXISTS public.es_ci (provider = icu, locale = 'es-u-ks-level2', deterministic = false)
GO
-- SQL Server-style helpers the program's translated statements call.
-- Text: '+' concatenates strings (NULL gives NULL, as in SQL Server).
CREATE FUNCTION talvo_textcat(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $1 || $2'
GO
CREATE OPERATOR + (LEFTARG = text, RIGHTARG = text, FUNCTION = talvo_textcat)
GO
-- datetime + n and datetime - n add or subtract days.
CREATE FUNCTION talvo_ts_plus_days(d timestamp, n double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $1 + $2 * interval ''1 day'''
GO
CREATE FUNCTION talvo_ts_minus_days(d timestamp, n double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $1 - $2 * interval ''1 day'''
GO
CREATE OPERATOR + (LEFTARG = timestamp, RIGHTARG = double precision, FUNCTION = talvo_ts_plus_days)
GO
CREATE OPERATOR - (LEFTARG = timestamp, RIGHTARG = double precision, FUNCTION = talvo_ts_minus_days)
GO
-- Case folding for LIKE: the database's collation lowers with ICU rules
-- (accents stay, so comparisons remain accent-sensitive). Function bodies
-- name the collation with its schema: the server also runs them where only
-- pg_catalog is searched (autovacuum, a dump's restore, REINDEX).
CREATE FUNCTION talvo_fold(s text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS 'SELECT lower($1 COLLATE public.es_ci) COLLATE "C"'
GO
-- A SQL Server LIKE pattern ([abc], [0-9], [^a] classes) as an anchored regular expression.
CREATE FUNCTION talvo_like_regex(pattern text, esc text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  p text COLLATE "C" := pattern;
  r text := '^';
  i integer := 1;
  n integer := length(p);
  c text;
  e integer;
BEGIN
  WHILE i <= n LOOP
    c := substr(p, i, 1);
    IF esc <> '' AND c = esc AND i < n THEN
      r := r || '\' || substr(p, i + 1, 1);
      i := i + 2;
      CONTINUE;
    ELSIF c = '%' THEN
      r := r || '.*';
    ELSIF c = '_' THEN
      r := r || '.';
    ELSIF c = '[' AND strpos(substr(p, i + 1), ']') > 0 THEN
      e := i + strpos(substr(p, i + 1), ']');
      r := r || '[' || replace(substr(p, i + 1, e - i - 1), '\', '\\') || ']';
      i := e;
    ELSIF strpos('\.^$|()*+?{}[]', c) > 0 THEN
      r := r || '\' || c;
    ELSE
      r := r || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN r || '$';
END
$$
GO
-- LIKE with a pattern known only when the statement runs.
CREATE FUNCTION talvo_like(s text, p text, esc text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS 'SELECT talvo_fold($1) COLLATE "C" ~ talvo_like_regex(talvo_fold($2) COLLATE "C", $3)'
GO
-- LEN ignores trailing blanks.
CREATE FUNCTION len(s text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT length(rtrim($1))'
GO
-- ISNUMERIC: 1 when the text reads as a number.
CREATE FUNCTION isnumeric(s text) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$SELECT CASE WHEN $1 COLLATE "C" ~ '^\s*[-+]?[$]?(\d+[.]?\d*|[.]\d+)([eE][-+]?\d+)?\s*$' THEN 1 ELSE 0 END$$
GO
-- CHARINDEX compares as the collation does: without regard to case.
CREATE FUNCTION charindex(needle text, haystack text, start integer DEFAULT 1) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE WHEN coalesce($3, 1) <= 1 THEN strpos(talvo_fold($2) COLLATE "C", talvo_fold($1) COLLATE "C")
  ELSE CASE WHEN strpos(talvo_fold(substr($2, $3)) COLLATE "C", talvo_fold($1) COLLATE "C") = 0 THEN 0
    ELSE strpos(talvo_fold(substr($2, $3)) COLLATE "C", talvo_fold($1) COLLATE "C") + $3 - 1 END END
$$
GO
-- REPLACE finds the text without regard to case, as the collation compares.
CREATE FUNCTION talvo_replace(s text, f text, r text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  folded text COLLATE "C";
  needle text COLLATE "C";
  result text := '';
  pos integer;
BEGIN
  IF s IS NULL OR f IS NULL OR r IS NULL THEN
    RETURN NULL;
  END IF;
  IF f = '' THEN
    RETURN s;
  END IF;
  needle := talvo_fold(f);
  LOOP
    folded := talvo_fold(s);
    pos := strpos(folded, needle);
    EXIT WHEN pos = 0 OR length(folded) <> length(s);
    result := result || substr(s, 1, pos - 1) || r;
    s := substr(s, pos + length(f));
  END LOOP;
  IF pos <> 0 THEN
    -- Folding changed the length (a rare letter): fall back to exact matching.
    RETURN result || replace(s COLLATE "C", f COLLATE "C", r);
  END IF;
  RETURN result || s;
END
$$
GO
-- STR(x, length, decimals): right-aligned, asterisks when it does not fit.
CREATE FUNCTION str(x double precision, len integer DEFAULT 10, decimals integer DEFAULT 0) RETURNS varchar
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE WHEN length(round($1::numeric, greatest(least($3, 16), 0))::text) > $2 THEN repeat('*', $2)
  ELSE lpad(round($1::numeric, greatest(least($3, 16), 0))::text, $2) END
$$
GO
CREATE FUNCTION space(n integer) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT repeat('' '', $1)'
GO
CREATE FUNCTION stuff(s text, start integer, len integer, ins text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS 'SELECT CASE WHEN $2 < 1 OR $2 > length($1) THEN NULL ELSE overlay($1 placing coalesce($4, '''') from $2 for $3) END'
GO
-- ROUND of a float, and the three-argument form (non-zero third argument truncates).
CREATE FUNCTION round(x double precision, d integer) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT round($1::numeric, $2)::double precision'
GO
CREATE FUNCTION round(x numeric, d integer, f integer) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT CASE WHEN $3 = 0 THEN round($1, $2) ELSE trunc($1, $2) END'
GO
CREATE FUNCTION getdate() RETURNS timestamp(3) LANGUAGE sql STABLE PARALLEL SAFE
AS 'SELECT statement_timestamp()::timestamp(3)'
GO
-- SCOPE_IDENTITY(): the last identity value this session generated, NULL when none.
CREATE FUNCTION scope_identity() RETURNS numeric LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RETURN lastval();
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RETURN NULL;
END
$$
GO
-- SCOPE_IDENTITY() after an INSERT into `tab` in the same batch: the value
-- that insert drew from the table's own identity. A trigger of the table
-- that inserts into another identity table moves lastval(), never this.
CREATE FUNCTION scope_identity(tab text) RETURNS numeric LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  seq text;
BEGIN
  SELECT pg_get_serial_sequence(a.attrelid::regclass::text, a.attname) INTO seq
    FROM pg_attribute a
   WHERE a.attrelid = to_regclass(tab) AND a.attnum > 0 AND NOT a.attisdropped
     AND pg_get_serial_sequence(a.attrelid::regclass::text, a.attname) IS NOT NULL
   ORDER BY a.attnum
   LIMIT 1;
  IF seq IS NULL THEN
    RETURN NULL;
  END IF;
  RETURN currval(seq);
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RETURN NULL;
END
$$
GO
-- Keys the database fills in: a BEFORE INSERT trigger that numbers a key
-- column (its comment reads 'talvo:filled') leaves the row's value with
-- talvo_set_filled_key, and the session that inserted the row reads it back
-- with talvo_filled_key right after the insert. The value is kept in a
-- setting of the session's own transaction, one per table and column, so no
-- other session's, table's or transaction's value can be read; reading it
-- clears it. lastval() and so scope_identity() are left alone.
CREATE FUNCTION talvo_set_filled_key(tab text, col text, val text) RETURNS void LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  PERFORM set_config('talvo_filled.' || lower(tab) || '.' || lower(col), coalesce(val, ''), true);
END
$$
GO
CREATE FUNCTION talvo_filled_key(tab text, col text) RETURNS text LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  name text := 'talvo_filled.' || lower(tab) || '.' || lower(col);
  val text := nullif(current_setting(name, true), '');
BEGIN
  IF val IS NOT NULL THEN
    PERFORM set_config(name, '', true);
  END IF;
  RETURN val;
END
$$
GO
-- SET DATEFIRST of the session (SQL Server's default is 7, Sunday).
CREATE FUNCTION talvo_datefirst() RETURNS integer LANGUAGE sql STABLE PARALLEL SAFE
AS $$SELECT coalesce(nullif(current_setting('talvo.datefirst', true), '')::integer, 7)$$
GO
CREATE FUNCTION datepart_year(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT extract(year FROM $1)::integer'
GO
CREATE FUNCTION datepart_quarter(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT extract(quarter FROM $1)::integer'
GO
CREATE FUNCTION datepart_month(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT extract(month FROM $1)::integer'
GO
CREATE FUNCTION datepart_dayofyear(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT extract(doy FROM $1)::integer'
GO
CREATE FUNCTION datepart_day(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT extract(day FROM $1)::integer'
GO
CREATE FUNCTION datepart_weekday(d timestamp) RETURNS integer LANGUAGE sql STABLE STRICT PARALLEL SAFE
AS 'SELECT ((extract(dow FROM $1)::integer - talvo_datefirst() % 7 + 7) % 7) + 1'
GO
-- Week of the year: week 1 holds 1 January, weeks begin on the DATEFIRST day.
CREATE FUNCTION datepart_week(d timestamp) RETURNS integer LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$
SELECT (extract(doy FROM $1)::integer - 1
  + ((extract(dow FROM date_trunc('year', $1))::integer - talvo_datefirst() % 7 + 7) % 7)) / 7 + 1
$$
GO
CREATE FUNCTION datepart_hour(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT extract(hour FROM $1)::integer'
GO
CREATE FUNCTION datepart_minute(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT extract(minute FROM $1)::integer'
GO
CREATE FUNCTION datepart_second(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT floor(extract(second FROM $1))::integer'
GO
CREATE FUNCTION datepart_millisecond(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT (extract(milliseconds FROM $1)::integer % 1000)'
GO
CREATE FUNCTION dateadd_year(n integer, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $2 + make_interval(years => $1)'
GO
CREATE FUNCTION dateadd_quarter(n integer, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $2 + make_interval(months => 3 * $1)'
GO
CREATE FUNCTION dateadd_month(n integer, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $2 + make_interval(months => $1)'
GO
CREATE FUNCTION dateadd_week(n integer, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $2 + make_interval(weeks => $1)'
GO
CREATE FUNCTION dateadd_day(n integer, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $2 + make_interval(days => $1)'
GO
CREATE FUNCTION dateadd_hour(n integer, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $2 + make_interval(hours => $1)'
GO
CREATE FUNCTION dateadd_minute(n integer, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $2 + make_interval(mins => $1)'
GO
CREATE FUNCTION dateadd_second(n integer, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $2 + make_interval(secs => $1)'
GO
CREATE FUNCTION dateadd_millisecond(n integer, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $2 + $1 * interval ''1 millisecond'''
GO
-- DATEDIFF counts the boundaries crossed, as SQL Server does.
CREATE FUNCTION datediff_year(a timestamp, b timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT extract(year FROM $2)::integer - extract(year FROM $1)::integer'
GO
CREATE FUNCTION datediff_quarter(a timestamp, b timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT (extract(year FROM $2)::integer * 4 + extract(quarter FROM $2)::integer) - (extract(year FROM $1)::integer * 4 + extract(quarter FROM $1)::integer)'
GO
CREATE FUNCTION datediff_month(a timestamp, b timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT (extract(year FROM $2)::integer * 12 + extract(month FROM $2)::integer) - (extract(year FROM $1)::integer * 12 + extract(month FROM $1)::integer)'
GO
CREATE FUNCTION datediff_day(a timestamp, b timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $2::date - $1::date'
GO
-- Weeks: Sunday boundaries whatever DATEFIRST says (1900-01-07 was a Sunday).
CREATE FUNCTION datediff_week(a timestamp, b timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT (floor(($2::date - date ''1900-01-07'') / 7.0) - floor(($1::date - date ''1900-01-07'') / 7.0))::integer'
GO
CREATE FUNCTION datediff_hour(a timestamp, b timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT (extract(epoch FROM date_trunc(''hour'', $2) - date_trunc(''hour'', $1)) / 3600)::integer'
GO
CREATE FUNCTION datediff_minute(a timestamp, b timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT (extract(epoch FROM date_trunc(''minute'', $2) - date_trunc(''minute'', $1)) / 60)::integer'
GO
CREATE FUNCTION datediff_second(a timestamp, b timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT extract(epoch FROM date_trunc(''second'', $2) - date_trunc(''second'', $1))::integer'
GO
CREATE FUNCTION datediff_millisecond(a timestamp, b timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT (extract(epoch FROM date_trunc(''milliseconds'', $2) - date_trunc(''milliseconds'', $1)) * 1000)::integer'
GO
-- CONVERT(DATETIME, text, style) of a text known only at run time.
CREATE FUNCTION talvo_to_datetime(s text, style integer) RETURNS timestamp(3) LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  m text[];
  y integer; mo integer; d integer;
  ms numeric := 0;
BEGIN
  IF s IS NULL THEN
    RETURN NULL;
  END IF;
  m := regexp_match(s, '^\s*(\d{1,4})[-./](\d{1,2})[-./](\d{1,4})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:([:.])(\d{1,9}))?)?)?\s*$');
  IF m IS NULL THEN
    m := regexp_match(s, '^\s*(\d{4})(\d{2})(\d{2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:([:.])(\d{1,9}))?)?)?\s*$');
  END IF;
  IF m IS NULL THEN
    RAISE EXCEPTION 'Conversion failed when converting date and/or time from character string: %', s
      USING ERRCODE = '22007';
  END IF;
  IF length(m[1]) = 4 THEN
    y := m[1]::integer; mo := m[2]::integer; d := m[3]::integer;
  ELSIF style IN (1, 101, 110) THEN
    mo := m[1]::integer; d := m[2]::integer; y := m[3]::integer;
  ELSE
    d := m[1]::integer; mo := m[2]::integer; y := m[3]::integer;
  END IF;
  IF y < 100 THEN
    y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END;
  END IF;
  IF m[8] IS NOT NULL THEN
    ms := CASE WHEN m[7] = ':' THEN m[8]::numeric ELSE ('0.' || m[8])::numeric * 1000 END;
  END IF;
  RETURN make_timestamp(y, mo, d, coalesce(m[4]::integer, 0), coalesce(m[5]::integer, 0),
    coalesce(m[6]::integer, 0) + round(ms) / 1000.0);
END
$$
GO
-- CONVERT(varchar, datetime, style) for the styles the program writes.
CREATE FUNCTION talvo_datetime_text(d timestamp, style integer) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT to_char($1, CASE $2
  WHEN 1 THEN 'MM/DD/YY' WHEN 101 THEN 'MM/DD/YYYY'
  WHEN 2 THEN 'YY.MM.DD' WHEN 102 THEN 'YYYY.MM.DD'
  WHEN 3 THEN 'DD/MM/YY' WHEN 103 THEN 'DD/MM/YYYY'
  WHEN 4 THEN 'DD.MM.YY' WHEN 104 THEN 'DD.MM.YYYY'
  WHEN 5 THEN 'DD-MM-YY' WHEN 105 THEN 'DD-MM-YYYY'
  WHEN 8 THEN 'HH24:MI:SS' WHEN 108 THEN 'HH24:MI:SS'
  WHEN 10 THEN 'MM-DD-YY' WHEN 110 THEN 'MM-DD-YYYY'
  WHEN 11 THEN 'YY/MM/DD' WHEN 111 THEN 'YYYY/MM/DD'
  WHEN 12 THEN 'YYMMDD' WHEN 112 THEN 'YYYYMMDD'
  WHEN 20 THEN 'YYYY-MM-DD HH24:MI:SS' WHEN 120 THEN 'YYYY-MM-DD HH24:MI:SS'
  WHEN 21 THEN 'YYYY-MM-DD HH24:MI:SS.MS' WHEN 121 THEN 'YYYY-MM-DD HH24:MI:SS.MS'
  WHEN 126 THEN 'YYYY-MM-DD"T"HH24:MI:SS.MS'
  ELSE 'YYYY-MM-DD HH24:MI:SS.MS' END)
$$
GO
-- Indexed views. A view the program (re)creates with CREATE VIEW ... WITH
-- SCHEMABINDING is a plain view, unless the schema registered a summary
-- table of that name here: then the table, kept current by triggers inside
-- the writing transaction, stands in for it and the program's DROP VIEW,
-- CREATE VIEW and CREATE UNIQUE CLUSTERED INDEX leave it alone.
CREATE TABLE _SummaryTables (
  Name varchar(128) NOT NULL PRIMARY KEY,
  KeyColumns text[] NOT NULL,
  Definition text NOT NULL
)
GO
CREATE FUNCTION talvo_drop_view(p_name text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM _SummaryTables WHERE lower(Name) = lower(p_name)) THEN
    RETURN;
  END IF;
  EXECUTE format('DROP VIEW IF EXISTS %I', p_name);
END
$$
GO
CREATE FUNCTION talvo_create_view(p_name text, p_definition text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM _SummaryTables WHERE lower(Name) = lower(p_name)) THEN
    RETURN;
  END IF;
  EXECUTE format('CREATE VIEW %I ', p_name) || p_definition;
END
$$
GO
-- CREATE [UNIQUE] [CLUSTERED] INDEX: views and summary tables need none.
CREATE FUNCTION talvo_create_index(p_index text, p_table text, p_columns text, p_unique boolean) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  kind "char";
BEGIN
  IF EXISTS (SELECT 1 FROM _SummaryTables WHERE lower(Name) = lower(p_table)) THEN
    RETURN;
  END IF;
  SELECT c.relkind INTO kind FROM pg_class c WHERE c.oid = to_regclass(quote_ident(p_table));
  IF kind IS NULL THEN
    RAISE EXCEPTION 'relation "%" does not exist', p_table USING ERRCODE = '42P01';
  END IF;
  IF kind = 'v' THEN
    RETURN;
  END IF;
  EXECUTE format('CREATE %s INDEX %I ON %I ', CASE WHEN p_unique THEN 'UNIQUE' ELSE '' END, p_index, p_table)
    || '(' || p_columns || ')';
END
$$
GO
-- Recounts the summary rows of one key from the base rows.
CREATE FUNCTION talvo_summary_recount(p_name text, p_key text[]) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  def record;
  cond text := '';
  i integer;
BEGIN
  SELECT * INTO def FROM _SummaryTables WHERE lower(Name) = lower(p_name);
  -- A plain equality for a key part that has a value, so that the
  -- condition reaches the base tables' indexes through the definition's
  -- grouping (IS NOT DISTINCT FROM reaches none: every recount read the
  -- whole base table).
  FOR i IN 1 .. array_length(def.KeyColumns, 1) LOOP
    IF i > 1 THEN cond := cond || ' AND '; END IF;
    IF p_key[i] IS NULL THEN
      cond := cond || format('q.%I IS NULL', def.KeyColumns[i]);
    ELSE
      cond := cond || format('q.%1$I = ($1::text[])[%2$s]::%3$s', def.KeyColumns[i], i,
        (SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a
          WHERE a.attrelid = to_regclass(quote_ident(p_name)) AND a.attname = def.KeyColumns[i]));
    END IF;
  END LOOP;
  -- Writers of the same summary row wait for each other, so each recount
  -- sees the rows the other committed.
  PERFORM pg_advisory_xact_lock(hashtext(lower(p_name) || ':' || array_to_string(p_key, chr(1), chr(2))));
  EXECUTE format('DELETE FROM %I q WHERE %s', p_name, cond) USING p_key;
  EXECUTE format('INSERT INTO %I SELECT * FROM (%s) q WHERE %s', p_name, def.Definition, cond) USING p_key;
END
$$
GO
-- Statement trigger of a base table: the changed rows (old and new), put in
-- place of their table by a WITH of the same name, give the summary keys to
-- recount.
CREATE FUNCTION talvo_summary_trigger() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  def record;
  changed text;
  k record;
BEGIN
  SELECT * INTO def FROM _SummaryTables WHERE lower(Name) = lower(TG_ARGV[0]);
  changed := CASE TG_OP
    WHEN 'INSERT' THEN 'SELECT * FROM talvo_new_rows'
    WHEN 'DELETE' THEN 'SELECT * FROM talvo_old_rows'
    ELSE 'SELECT * FROM talvo_old_rows UNION ALL SELECT * FROM talvo_new_rows' END;
  FOR k IN EXECUTE format('WITH %I AS (%s) SELECT DISTINCT ARRAY[%s]::text[] AS v FROM (%s) q ORDER BY 1',
      TG_TABLE_NAME, changed,
      array_to_string(ARRAY(SELECT 'q.' || quote_ident(c) || '::text' FROM unnest(def.KeyColumns) c), ', '),
      def.Definition) LOOP
    PERFORM talvo_summary_recount(TG_ARGV[0], k.v);
  END LOOP;
  RETURN NULL;
END
$$
GO
-- Creates (or re-creates) summary table p_name from a grouped SELECT over
-- the tables p_sources, keyed by p_keys, fills it and installs the triggers.
CREATE FUNCTION talvo_summary_create(p_name text, p_keys text[], p_definition text, p_sources text[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  src text;
BEGIN
  DELETE FROM _SummaryTables WHERE lower(Name) = lower(p_name);
  EXECUTE format('DROP TABLE IF EXISTS %I', p_name);
  EXECUTE format('DROP VIEW IF EXISTS %I', p_name);
  EXECUTE format('CREATE TABLE %I AS %s', p_name, p_definition);
  EXECUTE format('CREATE UNIQUE INDEX %I ON %I (%s)', p_name || '_key', p_name,
    array_to_string(ARRAY(SELECT quote_ident(c) FROM unnest(p_keys) c), ', '));
  INSERT INTO _SummaryTables (Name, KeyColumns, Definition) VALUES (p_name, p_keys, p_definition);
  FOREACH src IN ARRAY p_sources LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', p_name || '_ins', src);
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', p_name || '_upd', src);
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', p_name || '_del', src);
    EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I REFERENCING NEW TABLE AS talvo_new_rows '
      'FOR EACH STATEMENT EXECUTE FUNCTION talvo_summary_trigger(%L)', p_name || '_ins', src, p_name);
    EXECUTE format('CREATE TRIGGER %I AFTER UPDATE ON %I REFERENCING OLD TABLE AS talvo_old_rows '
      'NEW TABLE AS talvo_new_rows FOR EACH STATEMENT EXECUTE FUNCTION talvo_summary_trigger(%L)',
      p_name || '_upd', src, p_name);
    EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON %I REFERENCING OLD TABLE AS talvo_old_rows '
      'FOR EACH STATEMENT EXECUTE FUNCTION talvo_summary_trigger(%L)', p_name || '_del', src, p_name);
  END LOOP;
END
$$
GO
-- The server's sessions as SQL Server's SP_WHO2 lists them ("exec SP_WHO2").
-- PostgreSQL does not report CPU time or disk traffic per session: 0.
CREATE FUNCTION sp_who2() RETURNS TABLE(spid text, status text, login text, hostname text, blkby text,
  dbname text, command text, cputime integer, diskio bigint, lastbatch text, programname text)
LANGUAGE sql STABLE AS $$
  SELECT a.pid::text, coalesce(a.state, ''), coalesce(a.usename::text, ''),
    coalesce(a.client_hostname, host(a.client_addr), ''),
    coalesce((pg_blocking_pids(a.pid))[1]::text, '  .'), coalesce(a.datname::text, ''),
    CASE WHEN a.state = 'active' THEN upper(coalesce(substring(ltrim(a.query) from '^[A-Za-z]+'), ''))
         ELSE 'AWAITING COMMAND' END,
    0, 0::bigint, to_char(coalesce(a.query_start, a.backend_start), 'MM/DD HH24:MI:SS'),
    coalesce(a.application_name, '')
  FROM pg_stat_activity a
  WHERE a.backend_type = 'client backend'
  ORDER BY a.pid
$$
GO
-- The statement a session is running now; no row when it runs none.
CREATE FUNCTION fn_get_sql(p_spid integer) RETURNS TABLE("text" text)
LANGUAGE sql STABLE AS $$
  SELECT a.query FROM pg_stat_activity a WHERE a.pid = p_spid AND a.state = 'active'
$$
GO
