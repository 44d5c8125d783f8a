-- The ledger's balances. LDGSubcuentasSaldos holds the debit and credit
-- totals and the line count of the journal per company, fiscal year, entry
-- state, account, centre, project and accounting month. It is registered as
-- a summary table (its definition rebuilds it; the program's DROP/CREATE
-- VIEW leave it alone) and kept by triggers on the lines and the headers,
-- which add each statement's sums per group instead of recounting the
-- groups: a bank account's month may hold tens of thousands of lines, and a
-- line costs the same whatever its group holds.
SELECT talvo_summary_create('ldgsubcuentassaldos',
  ARRAY['empresa', 'ejercicio', 'estado', 'cuenta', 'centro', 'proyecto', 'mes'],
  'SELECT L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro, L.Proyecto, C.Mes, SUM(L.Debe) AS Debe,'
  ' SUM(L.Haber) AS Haber, COUNT(*) AS Apuntes FROM LDGAsientosLin L INNER JOIN LDGAsientosCab C'
  ' ON C.Empresa = L.Empresa AND C.Ejercicio = L.Ejercicio AND C.Numero = L.Numero'
  ' GROUP BY L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro, L.Proyecto, C.Mes',
  ARRAY[]::text[])
GO
-- Lines without centre or project make one group like any other.
DROP INDEX ldgsubcuentassaldos_key
GO
CREATE UNIQUE INDEX ldgsubcuentassaldos_key ON ldgsubcuentassaldos (empresa, ejercicio, estado, cuenta, centro,
  proyecto, mes) NULLS NOT DISTINCT
GO
CREATE INDEX ldgsubcuentassaldos_cuenta ON ldgsubcuentassaldos (empresa, cuenta)
GO
-- The balance reports ask for the rows of some centres: by this index the
-- scan goes straight to each centre's rows instead of comparing the centre
-- of every row of the year (a case-blind comparison, far dearer than a
-- byte one). Only key columns that never change, so that the triggers'
-- updates of the sums still stay within the row's page.
CREATE INDEX ldgsubcuentassaldos_centro ON ldgsubcuentassaldos (empresa, ejercicio, estado, centro, mes)
GO
-- What one statement changes in one group: the sums and the count (negative
-- for lines taken away).
CREATE TYPE talvo_ldg_saldos_delta AS (
  Empresa smallint, Ejercicio smallint, Estado smallint, Cuenta varchar(20) COLLATE es_ci,
  Centro varchar(20) COLLATE es_ci, Proyecto varchar(20) COLLATE es_ci, Mes smallint, Debe numeric,
  Haber numeric, Apuntes bigint)
GO
-- A transaction that writes thousands of entries (an invoicing run) may
-- collect its changes and add them to the balances once, when it commits:
-- a balance row changed by every entry would otherwise take one version per
-- statement, and each statement passes all the versions before it, so the
-- run would slow down as it goes. talvo_ldg_saldos_diferir() switches this
-- on until the transaction ends; the balances read inside it do not show
-- its own entries until then (talvo_ldg_saldos_aplicar_pendientes() adds
-- them at once). The changes wait in a temporary table of the session, and
-- the first of a transaction inserts the row of talvo_ldg_saldos_aviso whose
-- deferred trigger applies them at commit; a rollback takes both away.
CREATE FUNCTION talvo_ldg_saldos_diferidos() RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT coalesce(current_setting('talvo.ldg_saldos_diferidos', true), '') = 'on'
$$
GO
CREATE FUNCTION talvo_ldg_saldos_anotar(deltas talvo_ldg_saldos_delta[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO talvo_ldg_saldos_pendientes SELECT * FROM unnest(deltas);
  INSERT INTO talvo_ldg_saldos_aviso VALUES (1) ON CONFLICT DO NOTHING;
END
$$
GO
-- Applies a statement's changes in key order, so that concurrent statements
-- take the same rows in the same order; a group left without lines goes.
-- Groups that differ only in case or accents are merged here.
CREATE FUNCTION talvo_ldg_saldos_escribir(deltas talvo_ldg_saldos_delta[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  emptied tid[];
BEGIN
  WITH changed AS (
    INSERT INTO LDGSubcuentasSaldos AS v (Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes, Debe, Haber,
      Apuntes)
    SELECT d.Empresa, d.Ejercicio, d.Estado, d.Cuenta, d.Centro, d.Proyecto, d.Mes, SUM(d.Debe), SUM(d.Haber),
      SUM(d.Apuntes)
    FROM unnest(deltas) d GROUP BY 1, 2, 3, 4, 5, 6, 7
    HAVING SUM(d.Apuntes) <> 0 OR SUM(d.Debe) <> 0 OR SUM(d.Haber) <> 0
    ORDER BY 1, 2, 3, 4, 5, 6, 7
    ON CONFLICT (Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes) DO UPDATE SET
      Debe = v.Debe + EXCLUDED.Debe, Haber = v.Haber + EXCLUDED.Haber, Apuntes = v.Apuntes + EXCLUDED.Apuntes
    RETURNING v.ctid AS t, v.Apuntes AS n)
  SELECT array_agg(t) INTO emptied FROM changed WHERE n = 0;
  -- The rows just written, found by their place; still locked by this
  -- transaction, so no other statement has added to them since.
  IF emptied IS NOT NULL THEN
    DELETE FROM LDGSubcuentasSaldos WHERE ctid = ANY (emptied) AND Apuntes = 0;
  END IF;
END
$$
GO
CREATE FUNCTION talvo_ldg_saldos_apply(deltas talvo_ldg_saldos_delta[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF talvo_ldg_saldos_diferidos() THEN
    PERFORM talvo_ldg_saldos_anotar(deltas);
  ELSE
    PERFORM talvo_ldg_saldos_escribir(deltas);
  END IF;
END
$$
GO
-- The changes collected so far, added to the balances in one statement.
CREATE FUNCTION talvo_ldg_saldos_aplicar_pendientes() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  deltas talvo_ldg_saldos_delta[];
BEGIN
  IF to_regclass('pg_temp.talvo_ldg_saldos_pendientes') IS NULL THEN
    RETURN;
  END IF;
  deltas := ARRAY(SELECT ROW(g.*)::talvo_ldg_saldos_delta FROM (
    SELECT p.Empresa, p.Ejercicio, p.Estado, p.Cuenta, p.Centro, p.Proyecto, p.Mes, SUM(p.Debe), SUM(p.Haber),
      SUM(p.Apuntes)
    FROM talvo_ldg_saldos_pendientes p GROUP BY 1, 2, 3, 4, 5, 6, 7) g);
  DELETE FROM talvo_ldg_saldos_pendientes;
  DELETE FROM talvo_ldg_saldos_aviso;
  IF cardinality(deltas) > 0 THEN
    PERFORM talvo_ldg_saldos_escribir(deltas);
  END IF;
END
$$
GO
CREATE FUNCTION talvo_ldg_saldos_al_confirmar() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM talvo_ldg_saldos_aplicar_pendientes();
  RETURN NULL;
END
$$
GO
CREATE FUNCTION talvo_ldg_saldos_diferir() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF to_regclass('pg_temp.talvo_ldg_saldos_pendientes') IS NULL THEN
    CREATE TEMP TABLE talvo_ldg_saldos_pendientes OF talvo_ldg_saldos_delta;
    CREATE TEMP TABLE talvo_ldg_saldos_aviso (Aviso smallint PRIMARY KEY);
    CREATE CONSTRAINT TRIGGER talvo_ldg_saldos_al_confirmar AFTER INSERT ON talvo_ldg_saldos_aviso
      DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION talvo_ldg_saldos_al_confirmar();
  END IF;
  PERFORM set_config('talvo.ldg_saldos_diferidos', 'on', true);
END
$$
GO
-- A statement on the lines: the lines it took away and those it wrote, each
-- with the state and month of its header as it stands. Lines whose amounts
-- and key columns did not change cancel out and cost nothing more.
CREATE FUNCTION LDGAsientosLin_Saldos() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  deltas talvo_ldg_saldos_delta[];
BEGIN
  IF TG_OP = 'INSERT' AND talvo_ldg_saldos_diferidos() THEN
    deltas := ARRAY(SELECT ROW(g.*)::talvo_ldg_saldos_delta FROM (
      SELECT l.Empresa, l.Ejercicio, c.Estado, l.Cuenta COLLATE "C", l.Centro COLLATE "C", l.Proyecto COLLATE "C",
        c.Mes, SUM(l.Debe), SUM(l.Haber), COUNT(*)
      FROM talvo_new_rows l JOIN LDGAsientosCab c
        ON c.Empresa = l.Empresa AND c.Ejercicio = l.Ejercicio AND c.Numero = l.Numero
      GROUP BY 1, 2, 3, 4, 5, 6, 7) g);
  ELSIF TG_OP = 'INSERT' THEN
    -- Added lines only add: one statement, no group can empty.
    INSERT INTO LDGSubcuentasSaldos AS v (Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes, Debe, Haber,
      Apuntes)
    SELECT l.Empresa, l.Ejercicio, c.Estado, l.Cuenta, l.Centro, l.Proyecto, c.Mes, SUM(l.Debe), SUM(l.Haber), COUNT(*)
    FROM talvo_new_rows l JOIN LDGAsientosCab c
      ON c.Empresa = l.Empresa AND c.Ejercicio = l.Ejercicio AND c.Numero = l.Numero
    GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1, 2, 3, 4, 5, 6, 7
    ON CONFLICT (Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes) DO UPDATE SET
      Debe = v.Debe + EXCLUDED.Debe, Haber = v.Haber + EXCLUDED.Haber, Apuntes = v.Apuntes + EXCLUDED.Apuntes;
    RETURN NULL;
  ELSIF TG_OP = 'DELETE' THEN
    deltas := ARRAY(SELECT ROW(g.*)::talvo_ldg_saldos_delta FROM (
      SELECT l.Empresa, l.Ejercicio, c.Estado, l.Cuenta COLLATE "C", l.Centro COLLATE "C", l.Proyecto COLLATE "C",
        c.Mes, -SUM(l.Debe), -SUM(l.Haber), -COUNT(*)
      FROM talvo_old_rows l JOIN LDGAsientosCab c
        ON c.Empresa = l.Empresa AND c.Ejercicio = l.Ejercicio AND c.Numero = l.Numero
      GROUP BY 1, 2, 3, 4, 5, 6, 7) g);
  ELSE
    deltas := ARRAY(SELECT ROW(g.*)::talvo_ldg_saldos_delta FROM (
      SELECT l.Empresa, l.Ejercicio, c.Estado, l.Cuenta, l.Centro, l.Proyecto, c.Mes,
        SUM(l.s * l.Debe), SUM(l.s * l.Haber), SUM(l.s)
      FROM (
        (SELECT 1 AS s, n.Empresa, n.Ejercicio, n.Numero, n.Cuenta COLLATE "C" AS Cuenta,
           n.Centro COLLATE "C" AS Centro, n.Proyecto COLLATE "C" AS Proyecto, n.Debe, n.Haber FROM talvo_new_rows n
         EXCEPT ALL
         SELECT 1, o.Empresa, o.Ejercicio, o.Numero, o.Cuenta COLLATE "C", o.Centro COLLATE "C",
           o.Proyecto COLLATE "C", o.Debe, o.Haber FROM talvo_old_rows o)
        UNION ALL
        (SELECT -1 AS s, o.Empresa, o.Ejercicio, o.Numero, o.Cuenta COLLATE "C", o.Centro COLLATE "C",
           o.Proyecto COLLATE "C", o.Debe, o.Haber FROM talvo_old_rows o
         EXCEPT ALL
         SELECT -1, n.Empresa, n.Ejercicio, n.Numero, n.Cuenta COLLATE "C", n.Centro COLLATE "C",
           n.Proyecto COLLATE "C", n.Debe, n.Haber FROM talvo_new_rows n)) l
      JOIN LDGAsientosCab c ON c.Empresa = l.Empresa AND c.Ejercicio = l.Ejercicio AND c.Numero = l.Numero
      GROUP BY 1, 2, 3, 4, 5, 6, 7) g);
  END IF;
  IF cardinality(deltas) > 0 THEN
    PERFORM talvo_ldg_saldos_apply(deltas);
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER LDGSubcuentasSaldos_lin_ins AFTER INSERT ON LDGAsientosLin REFERENCING NEW TABLE AS talvo_new_rows
FOR EACH STATEMENT EXECUTE FUNCTION LDGAsientosLin_Saldos()
GO
CREATE TRIGGER LDGSubcuentasSaldos_lin_upd AFTER UPDATE ON LDGAsientosLin REFERENCING OLD TABLE AS talvo_old_rows
NEW TABLE AS talvo_new_rows FOR EACH STATEMENT EXECUTE FUNCTION LDGAsientosLin_Saldos()
GO
CREATE TRIGGER LDGSubcuentasSaldos_lin_del AFTER DELETE ON LDGAsientosLin REFERENCING OLD TABLE AS talvo_old_rows
FOR EACH STATEMENT EXECUTE FUNCTION LDGAsientosLin_Saldos()
GO
-- An update or delete of headers moves the lines of every header whose key,
-- state or month it changed from the groups of the old values to those of
-- the new ones; headers it left as they were cancel out.
CREATE FUNCTION LDGAsientosCab_Saldos() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  deltas talvo_ldg_saldos_delta[];
BEGIN
  IF TG_OP = 'DELETE' THEN
    deltas := ARRAY(SELECT ROW(g.*)::talvo_ldg_saldos_delta FROM (
      SELECT l.Empresa, l.Ejercicio, c.Estado, l.Cuenta COLLATE "C", l.Centro COLLATE "C", l.Proyecto COLLATE "C",
        c.Mes, -SUM(l.Debe), -SUM(l.Haber), -COUNT(*)
      FROM talvo_old_rows c JOIN LDGAsientosLin l
        ON l.Empresa = c.Empresa AND l.Ejercicio = c.Ejercicio AND l.Numero = c.Numero
      GROUP BY 1, 2, 3, 4, 5, 6, 7) g);
  ELSE
    deltas := ARRAY(SELECT ROW(g.*)::talvo_ldg_saldos_delta FROM (
      SELECT l.Empresa, l.Ejercicio, c.Estado, l.Cuenta COLLATE "C", l.Centro COLLATE "C", l.Proyecto COLLATE "C",
        c.Mes, SUM(c.s * l.Debe), SUM(c.s * l.Haber), SUM(c.s)
      FROM (
        (SELECT 1 AS s, n.Empresa, n.Ejercicio, n.Numero, n.Estado, n.Mes FROM talvo_new_rows n
         EXCEPT ALL
         SELECT 1, o.Empresa, o.Ejercicio, o.Numero, o.Estado, o.Mes FROM talvo_old_rows o)
        UNION ALL
        (SELECT -1 AS s, o.Empresa, o.Ejercicio, o.Numero, o.Estado, o.Mes FROM talvo_old_rows o
         EXCEPT ALL
         SELECT -1, n.Empresa, n.Ejercicio, n.Numero, n.Estado, n.Mes FROM talvo_new_rows n)) c
      JOIN LDGAsientosLin l ON l.Empresa = c.Empresa AND l.Ejercicio = c.Ejercicio AND l.Numero = c.Numero
      GROUP BY 1, 2, 3, 4, 5, 6, 7) g);
  END IF;
  IF cardinality(deltas) > 0 THEN
    PERFORM talvo_ldg_saldos_apply(deltas);
  END IF;
  RETURN NULL;
END
$$
GO
-- A new header's lines count from then on. Headers are written before
-- their lines, one at a time: a row trigger, whose statements keep their
-- plans, costs a new header next to nothing when it has no lines yet.
CREATE FUNCTION LDGAsientosCab_Saldos_Nuevo() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM LDGAsientosLin l
      WHERE l.Empresa = NEW.Empresa AND l.Ejercicio = NEW.Ejercicio AND l.Numero = NEW.Numero) THEN
    RETURN NULL;
  END IF;
  IF talvo_ldg_saldos_diferidos() THEN
    PERFORM talvo_ldg_saldos_anotar(ARRAY(SELECT ROW(g.*)::talvo_ldg_saldos_delta FROM (
      SELECT l.Empresa, l.Ejercicio, NEW.Estado, l.Cuenta COLLATE "C", l.Centro COLLATE "C", l.Proyecto COLLATE "C",
        NEW.Mes, SUM(l.Debe), SUM(l.Haber), COUNT(*)
      FROM LDGAsientosLin l
      WHERE l.Empresa = NEW.Empresa AND l.Ejercicio = NEW.Ejercicio AND l.Numero = NEW.Numero
      GROUP BY 1, 2, 3, 4, 5, 6, 7) g));
  ELSE
    INSERT INTO LDGSubcuentasSaldos AS v (Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes, Debe, Haber,
      Apuntes)
    SELECT l.Empresa, l.Ejercicio, NEW.Estado, l.Cuenta, l.Centro, l.Proyecto, NEW.Mes, SUM(l.Debe), SUM(l.Haber),
      COUNT(*)
    FROM LDGAsientosLin l
    WHERE l.Empresa = NEW.Empresa AND l.Ejercicio = NEW.Ejercicio AND l.Numero = NEW.Numero
    GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1, 2, 3, 4, 5, 6, 7
    ON CONFLICT (Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes) DO UPDATE SET
      Debe = v.Debe + EXCLUDED.Debe, Haber = v.Haber + EXCLUDED.Haber, Apuntes = v.Apuntes + EXCLUDED.Apuntes;
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER LDGSubcuentasSaldos_cab_ins AFTER INSERT ON LDGAsientosCab
FOR EACH ROW EXECUTE FUNCTION LDGAsientosCab_Saldos_Nuevo()
GO
CREATE TRIGGER LDGSubcuentasSaldos_cab_upd AFTER UPDATE ON LDGAsientosCab REFERENCING OLD TABLE AS talvo_old_rows
NEW TABLE AS talvo_new_rows FOR EACH STATEMENT EXECUTE FUNCTION LDGAsientosCab_Saldos()
GO
CREATE TRIGGER LDGSubcuentasSaldos_cab_del AFTER DELETE ON LDGAsientosCab REFERENCING OLD TABLE AS talvo_old_rows
FOR EACH STATEMENT EXECUTE FUNCTION LDGAsientosCab_Saldos()
GO
-- The balances of the group accounts: LDGSubcuentasSaldos summed to each
-- prefix of one to six characters of its codes, a summary of the summary.
-- It is kept by triggers on LDGSubcuentasSaldos itself, so whatever writes
-- that table (the journal's triggers, its rebuild) moves these rows with it
-- in the same statement; the balance reports read a level's rows instead of
-- grouping every sub-account's each time.
SELECT talvo_summary_create('ldgcuentassaldosniveles',
  ARRAY['empresa', 'ejercicio', 'estado', 'cuenta', 'centro', 'proyecto', 'mes'],
  'SELECT S.Empresa, S.Ejercicio, S.Estado, CAST(substring(S.Cuenta, 1, n) AS varchar(20)) COLLATE es_ci AS Cuenta,'
  ' S.Centro, S.Proyecto, S.Mes, SUM(S.Debe) AS Debe, SUM(S.Haber) AS Haber, SUM(S.Apuntes)::bigint AS Apuntes'
  ' FROM LDGSubcuentasSaldos S CROSS JOIN generate_series(1, 6) n WHERE n <= length(S.Cuenta)'
  ' GROUP BY S.Empresa, S.Ejercicio, S.Estado, substring(S.Cuenta, 1, n), S.Centro, S.Proyecto, S.Mes',
  ARRAY[]::text[])
GO
DROP INDEX ldgcuentassaldosniveles_key
GO
CREATE UNIQUE INDEX ldgcuentassaldosniveles_key ON ldgcuentassaldosniveles (empresa, ejercicio, estado, cuenta,
  centro, proyecto, mes) NULLS NOT DISTINCT
GO
-- A centre's rows of the levels, as for the sub-accounts.
CREATE INDEX ldgcuentassaldosniveles_centro ON ldgcuentassaldosniveles (empresa, ejercicio, estado, centro, mes)
GO
-- Adds changes of sub-account groups to every level above them, in key
-- order as the sub-accounts' own rows are; a level left without lines goes.
CREATE FUNCTION talvo_ldg_niveles_apply(deltas talvo_ldg_saldos_delta[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  emptied tid[];
BEGIN
  WITH changed AS (
    INSERT INTO LDGCuentasSaldosNiveles AS v (Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes, Debe, Haber,
      Apuntes)
    SELECT d.Empresa, d.Ejercicio, d.Estado, substring(d.Cuenta, 1, n), d.Centro, d.Proyecto, d.Mes, SUM(d.Debe),
      SUM(d.Haber), SUM(d.Apuntes)
    FROM unnest(deltas) d CROSS JOIN generate_series(1, 6) n WHERE n <= length(d.Cuenta)
    GROUP BY 1, 2, 3, 4, 5, 6, 7
    HAVING SUM(d.Apuntes) <> 0 OR SUM(d.Debe) <> 0 OR SUM(d.Haber) <> 0
    ORDER BY 1, 2, 3, 4, 5, 6, 7
    ON CONFLICT (Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes) DO UPDATE SET
      Debe = v.Debe + EXCLUDED.Debe, Haber = v.Haber + EXCLUDED.Haber, Apuntes = v.Apuntes + EXCLUDED.Apuntes
    RETURNING v.ctid AS t, v.Apuntes AS n)
  SELECT array_agg(t) INTO emptied FROM changed WHERE n = 0;
  IF emptied IS NOT NULL THEN
    DELETE FROM LDGCuentasSaldosNiveles WHERE ctid = ANY (emptied) AND Apuntes = 0;
  END IF;
END
$$
GO
-- A statement on the sub-accounts' rows: the rows it wrote less those it
-- took away (an upsert fires both the insert and the update trigger, each
-- with its own rows).
CREATE FUNCTION LDGSubcuentasSaldos_Niveles() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  deltas talvo_ldg_saldos_delta[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    deltas := ARRAY(SELECT ROW(n.Empresa, n.Ejercicio, n.Estado, n.Cuenta, n.Centro, n.Proyecto, n.Mes, n.Debe,
      n.Haber, n.Apuntes)::talvo_ldg_saldos_delta FROM talvo_new_rows n);
  ELSIF TG_OP = 'DELETE' THEN
    deltas := ARRAY(SELECT ROW(o.Empresa, o.Ejercicio, o.Estado, o.Cuenta, o.Centro, o.Proyecto, o.Mes, -o.Debe,
      -o.Haber, -o.Apuntes)::talvo_ldg_saldos_delta FROM talvo_old_rows o);
  ELSE
    deltas := ARRAY(
      SELECT ROW(n.Empresa, n.Ejercicio, n.Estado, n.Cuenta, n.Centro, n.Proyecto, n.Mes, n.Debe, n.Haber,
        n.Apuntes)::talvo_ldg_saldos_delta FROM talvo_new_rows n
      UNION ALL
      SELECT ROW(o.Empresa, o.Ejercicio, o.Estado, o.Cuenta, o.Centro, o.Proyecto, o.Mes, -o.Debe, -o.Haber,
        -o.Apuntes)::talvo_ldg_saldos_delta FROM talvo_old_rows o);
  END IF;
  IF cardinality(deltas) > 0 THEN
    PERFORM talvo_ldg_niveles_apply(deltas);
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER LDGSubcuentasSaldos_niveles_ins AFTER INSERT ON LDGSubcuentasSaldos REFERENCING NEW TABLE AS talvo_new_rows
FOR EACH STATEMENT EXECUTE FUNCTION LDGSubcuentasSaldos_Niveles()
GO
CREATE TRIGGER LDGSubcuentasSaldos_niveles_upd AFTER UPDATE ON LDGSubcuentasSaldos REFERENCING OLD TABLE AS talvo_old_rows
NEW TABLE AS talvo_new_rows FOR EACH STATEMENT EXECUTE FUNCTION LDGSubcuentasSaldos_Niveles()
GO
CREATE TRIGGER LDGSubcuentasSaldos_niveles_del AFTER DELETE ON LDGSubcuentasSaldos REFERENCING OLD TABLE AS talvo_old_rows
FOR EACH STATEMENT EXECUTE FUNCTION LDGSubcuentasSaldos_Niveles()
GO
-- The balances rolled up to every account prefix of one to six characters:
-- a group account's balance is one more row. The levels' rows, then the
-- sub-accounts' own rows; a code of six characters or fewer is a level too,
-- and its own row is left out where it only repeats its level's row (as a
-- UNION of the levels and the codes would). A plain view over the two
-- summaries (the program re-creates it with their regeneration).
CREATE VIEW LDGCuentasSaldos AS
SELECT Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes, Debe, Haber FROM LDGCuentasSaldosNiveles
UNION ALL
SELECT S.Empresa, S.Ejercicio, S.Estado, S.Cuenta, S.Centro, S.Proyecto, S.Mes, S.Debe, S.Haber
FROM LDGSubcuentasSaldos S
WHERE length(S.Cuenta) > 6 OR NOT EXISTS (SELECT 1 FROM LDGCuentasSaldosNiveles N
  WHERE N.Empresa = S.Empresa AND N.Ejercicio = S.Ejercicio AND N.Estado = S.Estado AND N.Cuenta = S.Cuenta
    AND N.Centro IS NOT DISTINCT FROM S.Centro AND N.Proyecto IS NOT DISTINCT FROM S.Proyecto AND N.Mes = S.Mes
    AND N.Debe = S.Debe AND N.Haber = S.Haber)
GO
