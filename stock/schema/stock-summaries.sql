-- Summary tables of the stock screens whose source tables belong to areas
-- built later (sales and purchase orders, production orders). Each is made
-- here, empty and with its final columns, so that readers and the rebuilds
-- work from the start; the owning area gives it its definition and sources
-- with talvo_summary_attach, in its own fragment, after its tables:
--
--   SELECT talvo_summary_attach('vistaproductospdtservir',
--     'SELECT l.Empresa, l.Almacen, ... FROM DocumentosVentasLin l JOIN DocumentosVentasCab c ON ...'
--     ' WHERE ... GROUP BY ...', ARRAY['documentosventaslin', 'documentosventascab'])
--
-- The definition gives the table's columns, named and ordered as here. A
-- header in the sources (a state that makes its lines count or not) moves
-- all its lines' groups when it changes.

-- Gives a summary table its definition and sources, keeping the table, its
-- key and what is built on it: the definition's columns must carry the
-- table's names in its order (the types follow the definition). A definition
-- of another number of columns, its key among them, makes the table again in
-- its shape (an owning area giving a summary more figures than it was made
-- with). The table is refilled and from then on kept by statement triggers on
-- the sources.
CREATE FUNCTION talvo_summary_attach(p_name text, p_definition text, p_sources text[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  tbl regclass := to_regclass(quote_ident(lower(p_name)));
  shape regclass;
  want record;
  have record;
  old record;
  src text;
  i integer := 0;
BEGIN
  IF tbl IS NULL OR NOT EXISTS (SELECT 1 FROM _SummaryTables WHERE lower(Name) = lower(p_name)) THEN
    RAISE EXCEPTION 'summary table "%" does not exist', p_name USING ERRCODE = '42P01';
  END IF;
  IF to_regclass('pg_temp.talvo_summary_shape') IS NOT NULL THEN
    DROP TABLE pg_temp.talvo_summary_shape;
  END IF;
  EXECUTE format('CREATE TEMP TABLE talvo_summary_shape AS SELECT * FROM (%s) q LIMIT 0', p_definition);
  shape := 'pg_temp.talvo_summary_shape'::regclass;
  IF (SELECT count(*) FROM pg_attribute WHERE attrelid = shape AND attnum > 0 AND NOT attisdropped)
     <> (SELECT count(*) FROM pg_attribute WHERE attrelid = tbl AND attnum > 0 AND NOT attisdropped) THEN
    SELECT * INTO old FROM _SummaryTables WHERE lower(Name) = lower(p_name);
    IF EXISTS (SELECT 1 FROM unnest(old.KeyColumns) k WHERE NOT EXISTS (SELECT 1 FROM pg_attribute a
        WHERE a.attrelid = shape AND a.attnum > 0 AND NOT a.attisdropped AND a.attname = lower(k))) THEN
      RAISE EXCEPTION 'the definition of "%" does not give its columns', p_name;
    END IF;
    EXECUTE format('DROP TABLE %s', tbl);
    EXECUTE format('CREATE TABLE %I AS SELECT * FROM pg_temp.talvo_summary_shape', lower(p_name));
    EXECUTE format('CREATE UNIQUE INDEX %I ON %I (%s)', lower(p_name) || '_key', lower(p_name),
      array_to_string(ARRAY(SELECT quote_ident(lower(c)) FROM unnest(old.KeyColumns) c), ', '));
    tbl := to_regclass(quote_ident(lower(p_name)));
  END IF;
  FOR want IN SELECT a.attname, format_type(a.atttypid, a.atttypmod) AS typ, a.attcollation,
      co.collname FROM pg_attribute a LEFT JOIN pg_collation co ON co.oid = a.attcollation
    WHERE a.attrelid = shape AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum LOOP
    i := i + 1;
    SELECT a.attname, format_type(a.atttypid, a.atttypmod) AS typ, a.attcollation INTO have
    FROM pg_attribute a WHERE a.attrelid = tbl AND a.attnum > 0 AND NOT a.attisdropped
    ORDER BY a.attnum OFFSET i - 1 LIMIT 1;
    IF have.attname <> want.attname THEN
      RAISE EXCEPTION 'column % of the definition of "%" is "%", the table has "%"', i, p_name, want.attname,
        have.attname;
    END IF;
    IF have.typ <> want.typ OR have.attcollation <> want.attcollation THEN
      EXECUTE format('ALTER TABLE %s ALTER COLUMN %I TYPE %s%s USING %I::%s', tbl, want.attname, want.typ,
        CASE WHEN want.attcollation <> 0 THEN format(' COLLATE %I', want.collname) ELSE '' END, want.attname,
        want.typ);
    END IF;
  END LOOP;
  DROP TABLE pg_temp.talvo_summary_shape;
  UPDATE _SummaryTables SET Definition = p_definition WHERE lower(Name) = lower(p_name);
  -- The triggers of an earlier definition go, from whichever tables hold them.
  FOR old IN SELECT t.tgname, t.tgrelid::regclass AS rel FROM pg_trigger t
    WHERE t.tgname IN (lower(p_name) || '_ins', lower(p_name) || '_upd', lower(p_name) || '_del') LOOP
    EXECUTE format('DROP TRIGGER %I ON %s', old.tgname, old.rel);
  END LOOP;
  FOREACH src IN ARRAY p_sources LOOP
    EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I REFERENCING NEW TABLE AS talvo_new_rows '
      'FOR EACH STATEMENT EXECUTE FUNCTION talvo_summary_trigger(%L)', lower(p_name) || '_ins', src, lower(p_name));
    EXECUTE format('CREATE TRIGGER %I AFTER UPDATE ON %I REFERENCING OLD TABLE AS talvo_old_rows '
      'NEW TABLE AS talvo_new_rows FOR EACH STATEMENT EXECUTE FUNCTION talvo_summary_trigger(%L)',
      lower(p_name) || '_upd', src, lower(p_name));
    EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON %I REFERENCING OLD TABLE AS talvo_old_rows '
      'FOR EACH STATEMENT EXECUTE FUNCTION talvo_summary_trigger(%L)', lower(p_name) || '_del', src, lower(p_name));
  END LOOP;
  PERFORM talvo_summary_rebuild(p_name);
END
$$
GO

-- Rebuilds a summary table from its definition; the rows it holds. Run in
-- the caller's transaction: readers keep seeing the old rows until it
-- commits, and a failure leaves them. Writers of the sources wait for it
-- (their triggers recount groups of this table), so no group they change is
-- lost or counted twice.
CREATE FUNCTION talvo_summary_rebuild(p_name text) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
  def record;
  n bigint;
BEGIN
  SELECT * INTO def FROM _SummaryTables WHERE lower(Name) = lower(p_name);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'summary table "%" does not exist', p_name USING ERRCODE = '42P01';
  END IF;
  EXECUTE format('LOCK TABLE %I IN SHARE ROW EXCLUSIVE MODE', lower(def.Name));
  EXECUTE format('DELETE FROM %I', lower(def.Name));
  EXECUTE format('INSERT INTO %I SELECT * FROM (%s) q', lower(def.Name), def.Definition);
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$
GO

-- Units pending to serve on sales orders and their lines, per company,
-- warehouse, product and attributes.
SELECT talvo_summary_create('vistaproductospdtservir',
  ARRAY['empresa', 'almacen', 'producto', 'atributo1', 'atributo2', 'atributo3'],
  'SELECT 0::smallint AS Empresa, ''''::varchar(20) COLLATE es_ci AS Almacen,'
  ' ''''::varchar(30) COLLATE es_ci AS Producto, ''''::varchar(20) COLLATE es_ci AS Atributo1,'
  ' ''''::varchar(20) COLLATE es_ci AS Atributo2, ''''::varchar(20) COLLATE es_ci AS Atributo3,'
  ' 0::numeric AS Unidades, 0::bigint AS Lineas WHERE false',
  ARRAY[]::text[])
GO
-- Units pending to receive on purchase orders and their lines, the same way.
SELECT talvo_summary_create('vistaproductospdtrecibir',
  ARRAY['empresa', 'almacen', 'producto', 'atributo1', 'atributo2', 'atributo3'],
  'SELECT 0::smallint AS Empresa, ''''::varchar(20) COLLATE es_ci AS Almacen,'
  ' ''''::varchar(30) COLLATE es_ci AS Producto, ''''::varchar(20) COLLATE es_ci AS Atributo1,'
  ' ''''::varchar(20) COLLATE es_ci AS Atributo2, ''''::varchar(20) COLLATE es_ci AS Atributo3,'
  ' 0::numeric AS Unidades, 0::bigint AS Lineas WHERE false',
  ARRAY[]::text[])
GO
-- Output of every production order per company, order and warehouse: units
-- and quantities produced and rejected, and the lines.
SELECT talvo_summary_create('vistaordenesproduccionent', ARRAY['empresa', 'numero', 'almacen'],
  'SELECT 0::smallint AS Empresa, ''''::varchar(20) COLLATE es_ci AS Numero,'
  ' ''''::varchar(20) COLLATE es_ci AS Almacen, 0::numeric AS UnidadesProducidas, 0::numeric AS UnidadesRechazo,'
  ' 0::numeric AS CantProducida, 0::numeric AS CantRechazo, 0::bigint AS NumMovi WHERE false',
  ARRAY[]::text[])
GO
-- Consumption of every production order per company, order and warehouse:
-- quantities needed and consumed, and the lines.
SELECT talvo_summary_create('vistaordenesproduccioncon', ARRAY['empresa', 'numero', 'almacen'],
  'SELECT 0::smallint AS Empresa, ''''::varchar(20) COLLATE es_ci AS Numero,'
  ' ''''::varchar(20) COLLATE es_ci AS Almacen, 0::numeric AS CantNecesaria, 0::numeric AS CantConsumida,'
  ' 0::bigint AS NumMovi WHERE false',
  ARRAY[]::text[])
GO
-- Output lines of launched orders (header Estado 1) per company, product
-- and warehouse: quantities to produce, produced and rejected.
SELECT talvo_summary_create('vistaproductosoplanzadasentrada', ARRAY['empresa', 'producto', 'almacen'],
  'SELECT 0::smallint AS Empresa, ''''::varchar(30) COLLATE es_ci AS Producto,'
  ' ''''::varchar(20) COLLATE es_ci AS Almacen, 0::numeric AS CantNecesaria, 0::numeric AS CantProducida,'
  ' 0::numeric AS CantRechazo, 0::bigint AS NumMovi WHERE false',
  ARRAY[]::text[])
GO
-- Consumption lines of launched orders (header Estado 1) per company,
-- product and warehouse: quantities needed and consumed (null as 0).
SELECT talvo_summary_create('vistaproductosoplanzadasconsumo', ARRAY['empresa', 'producto', 'almacen'],
  'SELECT 0::smallint AS Empresa, ''''::varchar(30) COLLATE es_ci AS Producto,'
  ' ''''::varchar(20) COLLATE es_ci AS Almacen, 0::numeric AS CantNecesaria, 0::numeric AS CantConsumida,'
  ' 0::bigint AS NumMovi WHERE false',
  ARRAY[]::text[])
GO
