-- What the sales documents keep in the database beside their rows: the four
-- sales summaries, the stock movements of the delivery-note lines and the
-- units pending to serve on orders. All of it is written by triggers in the
-- writing transaction, so editors, copy processes, imports and scripts keep
-- them alike.
--
-- The summaries are summary tables registered under the names of the
-- indexed views the program reads (talvo_summary_create; their definitions
-- rebuild them). They are kept by the statement triggers below, which add
-- each statement's sums per group instead of recounting the groups: a line
-- costs the same whatever its document or customer already holds. A group
-- whose count of lines reaches 0 goes. Amounts and VAT rates without a value
-- count as 0; a header without customer counts under customer 0.
--
-- A line's statement locks the headers of its lines (FOR SHARE) before it
-- reads them, and a header's update waits for it: a change of a header's
-- customer or state and a change of its lines in another session never miss
-- each other.

-- Per delivery note and VAT and surcharge rates.
SELECT talvo_summary_create('vistaalbaranesventastotales', ARRAY['empresa', 'numero', 'iva', 're'],
  'SELECT l.Empresa, l.Numero, COALESCE(l.IVA, 0) AS IVA, COALESCE(l.RE, 0) AS RE,'
  ' SUM(COALESCE(l.Importe, 0)) AS Importe, SUM(COALESCE(l.ImporteConIVA, 0)) AS ImporteConIVA,'
  ' SUM(COALESCE(l.ImporteSuplidos, 0)) AS Suplidos, SUM(COALESCE(l.ImporteCoste, 0)) AS Coste,'
  ' COUNT(*) AS NumMovi FROM AlbaranesVentasLin l'
  ' GROUP BY l.Empresa, l.Numero, COALESCE(l.IVA, 0), COALESCE(l.RE, 0)',
  ARRAY[]::text[])
GO
-- Per customer and state of the delivery notes.
SELECT talvo_summary_create('vistaalbaranesventasclientes', ARRAY['empresa', 'vencliente', 'estado'],
  'SELECT l.Empresa, COALESCE(c.VenCliente, 0) AS VenCliente, c.Estado, SUM(COALESCE(l.Importe, 0)) AS Importe,'
  ' COUNT(*) AS NumMovi FROM AlbaranesVentasLin l'
  ' JOIN AlbaranesVentasCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero'
  ' GROUP BY l.Empresa, COALESCE(c.VenCliente, 0), c.Estado',
  ARRAY[]::text[])
GO
-- Per quote or order and VAT and surcharge rates.
SELECT talvo_summary_create('vistadocumentosventastotales', ARRAY['empresa', 'tipodoc', 'numero', 'iva', 're'],
  'SELECT l.Empresa, l.TipoDoc, l.Numero, COALESCE(l.IVA, 0) AS IVA, COALESCE(l.RE, 0) AS RE,'
  ' SUM(COALESCE(l.Importe, 0)) AS Importe, SUM(COALESCE(l.ImporteConIVA, 0)) AS ImporteConIVA,'
  ' SUM(COALESCE(l.ImporteSuplidos, 0)) AS Suplidos, SUM(COALESCE(l.ImporteCoste, 0)) AS Coste,'
  ' COUNT(*) AS NumMovi FROM DocumentosVentasLin l'
  ' GROUP BY l.Empresa, l.TipoDoc, l.Numero, COALESCE(l.IVA, 0), COALESCE(l.RE, 0)',
  ARRAY[]::text[])
GO
-- Per customer, kind and state of the quotes and orders.
SELECT talvo_summary_create('vistadocumentosventasclientes', ARRAY['empresa', 'vencliente', 'tipodoc', 'estado'],
  'SELECT l.Empresa, COALESCE(c.VenCliente, 0) AS VenCliente, l.TipoDoc, c.Estado,'
  ' SUM(COALESCE(l.Importe, 0)) AS Importe, COUNT(*) AS NumMovi FROM DocumentosVentasLin l'
  ' JOIN DocumentosVentasCab c ON c.Empresa = l.Empresa AND c.TipoDoc = l.TipoDoc AND c.Numero = l.Numero'
  ' GROUP BY l.Empresa, COALESCE(c.VenCliente, 0), l.TipoDoc, c.Estado',
  ARRAY[]::text[])
GO

-- The changes of one statement: a row per changed line, its amounts with
-- the sign of the change (old rows negative) and 1 or -1 in NumMovi.
CREATE TYPE talvo_sales_delta AS (
  Empresa smallint,
  TipoDoc smallint,
  Numero varchar(20),
  VenCliente integer,
  Estado smallint,
  IVA numeric,
  RE numeric,
  Importe numeric,
  ImporteConIVA numeric,
  Suplidos numeric,
  Coste numeric,
  NumMovi bigint
)
GO

-- The delivery notes' customer summary: the groups of a statement's deltas
-- added in key order, so that concurrent statements take the same rows in
-- the same order; a group left without lines goes.
CREATE FUNCTION talvo_sales_clientes_escribir(deltas talvo_sales_delta[]) RETURNS void
LANGUAGE plpgsql SET enable_seqscan = off AS $$
DECLARE
  k record;
BEGIN
  INSERT INTO VistaAlbaranesVentasClientes AS v (Empresa, VenCliente, Estado, Importe, NumMovi)
  SELECT d.Empresa, d.VenCliente, d.Estado, SUM(d.Importe), SUM(d.NumMovi)
  FROM unnest(deltas) d WHERE d.Estado IS NOT NULL GROUP BY 1, 2, 3
  HAVING SUM(d.NumMovi) <> 0 OR SUM(d.Importe) <> 0 ORDER BY 1, 2, 3
  ON CONFLICT (Empresa, VenCliente, Estado) DO UPDATE SET Importe = v.Importe + EXCLUDED.Importe,
    NumMovi = v.NumMovi + EXCLUDED.NumMovi;
  FOR k IN SELECT DISTINCT d.Empresa, d.VenCliente, d.Estado FROM unnest(deltas) d
      WHERE d.NumMovi < 0 AND d.Estado IS NOT NULL ORDER BY 1, 2, 3 LOOP
    DELETE FROM VistaAlbaranesVentasClientes v WHERE v.Empresa = k.Empresa AND v.VenCliente = k.VenCliente
      AND v.Estado = k.Estado AND v.NumMovi = 0;
  END LOOP;
END
$$
GO

-- An invoicing run moves its notes to "Facturado" customer by customer, and
-- runs at once share customers: written at every statement, the customer
-- summary's rows would stay locked by one run until it commits and the
-- others would wait for them. talvo_sales_clientes_diferir() makes the
-- transaction collect its changes of that summary instead, in a temporary
-- table of the session, and add them once, when it commits (a deferred
-- trigger on the row of talvo_sales_clientes_aviso the first change inserts;
-- a rollback takes both away). Until then the summary read inside the
-- transaction does not show them (talvo_sales_clientes_aplicar_pendientes()
-- adds them at once). The ledger's pending balances are added first, so
-- that every committing run takes the balances' rows before the summary's
-- and two commits never wait on each other crosswise.
CREATE FUNCTION talvo_sales_clientes_diferidos() RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT coalesce(current_setting('talvo.sales_clientes_diferidos', true), '') = 'on'
$$
GO
CREATE FUNCTION talvo_sales_clientes_aplicar_pendientes() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  deltas talvo_sales_delta[];
BEGIN
  IF to_regclass('pg_temp.talvo_sales_clientes_pendientes') IS NULL THEN
    RETURN;
  END IF;
  IF to_regprocedure('talvo_ldg_saldos_aplicar_pendientes()') IS NOT NULL THEN
    PERFORM talvo_ldg_saldos_aplicar_pendientes();
  END IF;
  deltas := ARRAY(SELECT ROW(p.Empresa, NULL, NULL, p.VenCliente, p.Estado, 0, 0, SUM(p.Importe), 0, 0, 0,
      SUM(p.NumMovi))::talvo_sales_delta
    FROM talvo_sales_clientes_pendientes p GROUP BY p.Empresa, p.VenCliente, p.Estado);
  DELETE FROM talvo_sales_clientes_pendientes;
  DELETE FROM talvo_sales_clientes_aviso;
  IF cardinality(deltas) > 0 THEN
    PERFORM talvo_sales_clientes_escribir(deltas);
  END IF;
END
$$
GO
CREATE FUNCTION talvo_sales_clientes_al_confirmar() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM talvo_sales_clientes_aplicar_pendientes();
  RETURN NULL;
END
$$
GO
CREATE FUNCTION talvo_sales_clientes_diferir() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF to_regclass('pg_temp.talvo_sales_clientes_pendientes') IS NULL THEN
    CREATE TEMP TABLE talvo_sales_clientes_pendientes OF talvo_sales_delta;
    CREATE TEMP TABLE talvo_sales_clientes_aviso (Aviso smallint PRIMARY KEY);
    CREATE CONSTRAINT TRIGGER talvo_sales_clientes_al_confirmar AFTER INSERT ON talvo_sales_clientes_aviso
      DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION talvo_sales_clientes_al_confirmar();
  END IF;
  PERFORM set_config('talvo.sales_clientes_diferidos', 'on', true);
END
$$
GO

-- Adds the deltas of delivery notes (TipoDoc null) or of quotes and orders to
-- the document totals (always) and to the customer summary (`withCustomers`:
-- the rows carry their header's customer and state). Its lookups go by the
-- summaries' keys whatever their size when first planned: a summary of a few
-- rows at the start of a long transaction grows a row version per change,
-- and a scan of it would grow with them.
CREATE FUNCTION talvo_sales_summaries_apply(deltas talvo_sales_delta[], documents boolean, withTotals boolean,
  withCustomers boolean) RETURNS void
LANGUAGE plpgsql SET enable_seqscan = off AS $$
DECLARE
  k record;
BEGIN
  IF withTotals AND NOT documents THEN
    INSERT INTO VistaAlbaranesVentasTotales AS v (Empresa, Numero, IVA, RE, Importe, ImporteConIVA, Suplidos, Coste,
      NumMovi)
    SELECT d.Empresa, d.Numero COLLATE es_ci, d.IVA, d.RE, SUM(d.Importe), SUM(d.ImporteConIVA), SUM(d.Suplidos),
      SUM(d.Coste), SUM(d.NumMovi)
    FROM unnest(deltas) d GROUP BY 1, 2, 3, 4
    HAVING SUM(d.NumMovi) <> 0 OR SUM(d.Importe) <> 0 OR SUM(d.ImporteConIVA) <> 0 OR SUM(d.Suplidos) <> 0
      OR SUM(d.Coste) <> 0
    ORDER BY 1, 2, 3, 4
    ON CONFLICT (Empresa, Numero, IVA, RE) DO UPDATE SET Importe = v.Importe + EXCLUDED.Importe,
      ImporteConIVA = v.ImporteConIVA + EXCLUDED.ImporteConIVA, Suplidos = v.Suplidos + EXCLUDED.Suplidos,
      Coste = v.Coste + EXCLUDED.Coste, NumMovi = v.NumMovi + EXCLUDED.NumMovi;
    FOR k IN SELECT DISTINCT d.Empresa, d.Numero COLLATE es_ci AS Numero, d.IVA, d.RE FROM unnest(deltas) d
        WHERE d.NumMovi < 0 ORDER BY 1, 2, 3, 4 LOOP
      DELETE FROM VistaAlbaranesVentasTotales v WHERE v.Empresa = k.Empresa AND v.Numero = k.Numero
        AND v.IVA = k.IVA AND v.RE = k.RE AND v.NumMovi = 0;
    END LOOP;
  ELSIF withTotals THEN
    INSERT INTO VistaDocumentosVentasTotales AS v (Empresa, TipoDoc, Numero, IVA, RE, Importe, ImporteConIVA,
      Suplidos, Coste, NumMovi)
    SELECT d.Empresa, d.TipoDoc, d.Numero COLLATE es_ci, d.IVA, d.RE, SUM(d.Importe), SUM(d.ImporteConIVA),
      SUM(d.Suplidos), SUM(d.Coste), SUM(d.NumMovi)
    FROM unnest(deltas) d GROUP BY 1, 2, 3, 4, 5
    HAVING SUM(d.NumMovi) <> 0 OR SUM(d.Importe) <> 0 OR SUM(d.ImporteConIVA) <> 0 OR SUM(d.Suplidos) <> 0
      OR SUM(d.Coste) <> 0
    ORDER BY 1, 2, 3, 4, 5
    ON CONFLICT (Empresa, TipoDoc, Numero, IVA, RE) DO UPDATE SET Importe = v.Importe + EXCLUDED.Importe,
      ImporteConIVA = v.ImporteConIVA + EXCLUDED.ImporteConIVA, Suplidos = v.Suplidos + EXCLUDED.Suplidos,
      Coste = v.Coste + EXCLUDED.Coste, NumMovi = v.NumMovi + EXCLUDED.NumMovi;
    FOR k IN SELECT DISTINCT d.Empresa, d.TipoDoc, d.Numero COLLATE es_ci AS Numero, d.IVA, d.RE
        FROM unnest(deltas) d WHERE d.NumMovi < 0 ORDER BY 1, 2, 3, 4, 5 LOOP
      DELETE FROM VistaDocumentosVentasTotales v WHERE v.Empresa = k.Empresa AND v.TipoDoc = k.TipoDoc
        AND v.Numero = k.Numero AND v.IVA = k.IVA AND v.RE = k.RE AND v.NumMovi = 0;
    END LOOP;
  END IF;
  IF withCustomers AND NOT documents AND talvo_sales_clientes_diferidos() THEN
    INSERT INTO talvo_sales_clientes_pendientes (Empresa, VenCliente, Estado, Importe, NumMovi)
    SELECT d.Empresa, d.VenCliente, d.Estado, SUM(d.Importe), SUM(d.NumMovi)
    FROM unnest(deltas) d WHERE d.Estado IS NOT NULL GROUP BY 1, 2, 3;
    INSERT INTO talvo_sales_clientes_aviso VALUES (1) ON CONFLICT DO NOTHING;
  ELSIF withCustomers AND NOT documents THEN
    PERFORM talvo_sales_clientes_escribir(deltas);
  ELSIF withCustomers THEN
    INSERT INTO VistaDocumentosVentasClientes AS v (Empresa, VenCliente, TipoDoc, Estado, Importe, NumMovi)
    SELECT d.Empresa, d.VenCliente, d.TipoDoc, d.Estado, SUM(d.Importe), SUM(d.NumMovi)
    FROM unnest(deltas) d WHERE d.Estado IS NOT NULL GROUP BY 1, 2, 3, 4
    HAVING SUM(d.NumMovi) <> 0 OR SUM(d.Importe) <> 0 ORDER BY 1, 2, 3, 4
    ON CONFLICT (Empresa, VenCliente, TipoDoc, Estado) DO UPDATE SET Importe = v.Importe + EXCLUDED.Importe,
      NumMovi = v.NumMovi + EXCLUDED.NumMovi;
    FOR k IN SELECT DISTINCT d.Empresa, d.VenCliente, d.TipoDoc, d.Estado FROM unnest(deltas) d
        WHERE d.NumMovi < 0 AND d.Estado IS NOT NULL ORDER BY 1, 2, 3, 4 LOOP
      DELETE FROM VistaDocumentosVentasClientes v WHERE v.Empresa = k.Empresa AND v.VenCliente = k.VenCliente
        AND v.TipoDoc = k.TipoDoc AND v.Estado = k.Estado AND v.NumMovi = 0;
    END LOOP;
  END IF;
END
$$
GO

-- A statement's line deltas with their headers' customer and state (of the
-- quotes and orders or of the delivery notes), each header locked in key
-- order before it is read. Planned at every call: a plan the session kept
-- from a call when the headers' table was nearly empty would go on reading
-- it whole as it grows.
CREATE FUNCTION talvo_sales_deltas_headers(deltas talvo_sales_delta[], documents boolean)
RETURNS talvo_sales_delta[] LANGUAGE plpgsql SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  IF documents THEN
    PERFORM 1 FROM DocumentosVentasCab c
    WHERE (c.Empresa, c.TipoDoc, c.Numero) IN (SELECT DISTINCT d.Empresa, d.TipoDoc, d.Numero COLLATE es_ci
      FROM unnest(deltas) d)
    ORDER BY c.Empresa, c.TipoDoc, c.Numero FOR SHARE OF c;
    RETURN ARRAY(SELECT ROW(d.Empresa, d.TipoDoc, d.Numero, COALESCE(c.VenCliente, 0), c.Estado, d.IVA, d.RE,
        d.Importe, d.ImporteConIVA, d.Suplidos, d.Coste, d.NumMovi)::talvo_sales_delta
      FROM unnest(deltas) d LEFT JOIN DocumentosVentasCab c
        ON c.Empresa = d.Empresa AND c.TipoDoc = d.TipoDoc AND c.Numero = d.Numero COLLATE es_ci);
  END IF;
  PERFORM 1 FROM AlbaranesVentasCab c
  WHERE (c.Empresa, c.Numero) IN (SELECT DISTINCT d.Empresa, d.Numero COLLATE es_ci FROM unnest(deltas) d)
  ORDER BY c.Empresa, c.Numero FOR SHARE OF c;
  RETURN ARRAY(SELECT ROW(d.Empresa, NULL, d.Numero, COALESCE(c.VenCliente, 0), c.Estado, d.IVA, d.RE, d.Importe,
      d.ImporteConIVA, d.Suplidos, d.Coste, d.NumMovi)::talvo_sales_delta
    FROM unnest(deltas) d LEFT JOIN AlbaranesVentasCab c ON c.Empresa = d.Empresa AND c.Numero = d.Numero COLLATE es_ci);
END
$$
GO

-- Delivery-note lines: both summaries. A line whose header is missing counts
-- in the totals only (Estado null), as the summaries' definitions give it.
CREATE FUNCTION AlbaranesVentasLin_Resumenes() RETURNS trigger
LANGUAGE plpgsql SET work_mem = '64MB' AS $$
DECLARE
  deltas talvo_sales_delta[];
BEGIN
  -- The statement's lines summed per document and rates first, comparing
  -- numbers as bytes (cheap), by statements written out (none made up as
  -- text), which a session plans once and not on every write of a line;
  -- each document's header is then locked and read once.
  IF TG_OP = 'INSERT' THEN
    deltas := ARRAY(SELECT ROW(r.Empresa, NULL, r.Numero COLLATE "C", 0, NULL, COALESCE(r.IVA, 0), COALESCE(r.RE, 0),
        SUM(COALESCE(r.Importe, 0)), SUM(COALESCE(r.ImporteConIVA, 0)), SUM(COALESCE(r.ImporteSuplidos, 0)),
        SUM(COALESCE(r.ImporteCoste, 0)), COUNT(*))::talvo_sales_delta
      FROM talvo_new_rows r GROUP BY r.Empresa, r.Numero COLLATE "C", COALESCE(r.IVA, 0), COALESCE(r.RE, 0));
  ELSIF TG_OP = 'DELETE' THEN
    deltas := ARRAY(SELECT ROW(r.Empresa, NULL, r.Numero COLLATE "C", 0, NULL, COALESCE(r.IVA, 0), COALESCE(r.RE, 0),
        -SUM(COALESCE(r.Importe, 0)), -SUM(COALESCE(r.ImporteConIVA, 0)), -SUM(COALESCE(r.ImporteSuplidos, 0)),
        -SUM(COALESCE(r.ImporteCoste, 0)), -COUNT(*))::talvo_sales_delta
      FROM talvo_old_rows r GROUP BY r.Empresa, r.Numero COLLATE "C", COALESCE(r.IVA, 0), COALESCE(r.RE, 0));
  ELSE
    deltas := ARRAY(SELECT ROW(r.Empresa, NULL, r.Numero, 0, NULL, r.IVA, r.RE, SUM(r.s * r.Importe),
        SUM(r.s * r.ImporteConIVA), SUM(r.s * r.Suplidos), SUM(r.s * r.Coste), SUM(r.s))::talvo_sales_delta
      FROM (SELECT o.Empresa, o.Numero COLLATE "C" AS Numero, COALESCE(o.IVA, 0) AS IVA, COALESCE(o.RE, 0) AS RE,
          COALESCE(o.Importe, 0) AS Importe, COALESCE(o.ImporteConIVA, 0) AS ImporteConIVA,
          COALESCE(o.ImporteSuplidos, 0) AS Suplidos, COALESCE(o.ImporteCoste, 0) AS Coste, -1 AS s
        FROM talvo_old_rows o
        UNION ALL
        SELECT n.Empresa, n.Numero COLLATE "C", COALESCE(n.IVA, 0), COALESCE(n.RE, 0), COALESCE(n.Importe, 0),
          COALESCE(n.ImporteConIVA, 0), COALESCE(n.ImporteSuplidos, 0), COALESCE(n.ImporteCoste, 0), 1
        FROM talvo_new_rows n) r
      GROUP BY r.Empresa, r.Numero, r.IVA, r.RE);
  END IF;
  IF cardinality(deltas) = 0 THEN
    RETURN NULL;
  END IF;
  PERFORM talvo_sales_summaries_apply(talvo_sales_deltas_headers(deltas, false), false, true, true);
  RETURN NULL;
END
$$
GO
SELECT talvo_statement_triggers('AlbaranesVentasLin', 'AlbaranesVentasLin_Resumenes')
GO

-- A delivery-note header whose customer or state changes (or that comes or
-- goes while its lines stay) moves its lines' amounts between the customer
-- summary's groups.
CREATE FUNCTION AlbaranesVentasCab_Resumenes() RETURNS trigger
LANGUAGE plpgsql SET work_mem = '64MB' AS $$
DECLARE
  deltas talvo_sales_delta[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(ROW(h.Empresa, NULL, h.Numero, COALESCE(h.VenCliente, 0), h.Estado, 0, 0,
        COALESCE(l.Importe, 0), 0, 0, 0, 1)::talvo_sales_delta) INTO deltas
    FROM talvo_new_rows h JOIN AlbaranesVentasLin l ON l.Empresa = h.Empresa AND l.Numero = h.Numero;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(ROW(h.Empresa, NULL, h.Numero, COALESCE(h.VenCliente, 0), h.Estado, 0, 0,
        -COALESCE(l.Importe, 0), 0, 0, 0, -1)::talvo_sales_delta) INTO deltas
    FROM talvo_old_rows h JOIN AlbaranesVentasLin l ON l.Empresa = h.Empresa AND l.Numero = h.Numero;
  ELSE
    -- Only headers whose key, customer or state changed: the groups they
    -- leave and the groups they join.
    SELECT array_agg(x.d) INTO deltas FROM (
      SELECT ROW(h.Empresa, NULL, h.Numero, h.VenCliente, h.Estado, 0, 0, -COALESCE(l.Importe, 0), 0, 0, 0,
        -1)::talvo_sales_delta AS d
      FROM (SELECT o.Empresa, o.Numero, COALESCE(o.VenCliente, 0) AS VenCliente, o.Estado FROM talvo_old_rows o
        EXCEPT ALL SELECT n.Empresa, n.Numero, COALESCE(n.VenCliente, 0), n.Estado FROM talvo_new_rows n) h
        JOIN AlbaranesVentasLin l ON l.Empresa = h.Empresa AND l.Numero = h.Numero
      UNION ALL
      SELECT ROW(h.Empresa, NULL, h.Numero, h.VenCliente, h.Estado, 0, 0, COALESCE(l.Importe, 0), 0, 0, 0,
        1)::talvo_sales_delta
      FROM (SELECT n.Empresa, n.Numero, COALESCE(n.VenCliente, 0) AS VenCliente, n.Estado FROM talvo_new_rows n
        EXCEPT ALL SELECT o.Empresa, o.Numero, COALESCE(o.VenCliente, 0), o.Estado FROM talvo_old_rows o) h
        JOIN AlbaranesVentasLin l ON l.Empresa = h.Empresa AND l.Numero = h.Numero) x;
  END IF;
  IF deltas IS NOT NULL THEN
    PERFORM talvo_sales_summaries_apply(deltas, false, false, true);
  END IF;
  RETURN NULL;
END
$$
GO
SELECT talvo_statement_triggers('AlbaranesVentasCab', 'AlbaranesVentasCab_Resumenes')
GO

-- Quote and order lines: both summaries, the same way. The trigger's name
-- sorts before those of the pending-to-serve summary, so that the headers
-- are locked before that summary reads them too.
CREATE FUNCTION DocumentosVentasLin_Resumenes() RETURNS trigger
LANGUAGE plpgsql SET work_mem = '64MB' AS $$
DECLARE
  deltas talvo_sales_delta[];
BEGIN
  -- As the delivery notes' lines: summed per document and rates by
  -- statements planned once, then each header locked and read once.
  IF TG_OP = 'INSERT' THEN
    deltas := ARRAY(SELECT ROW(r.Empresa, r.TipoDoc, r.Numero COLLATE "C", 0, NULL, COALESCE(r.IVA, 0),
        COALESCE(r.RE, 0), SUM(COALESCE(r.Importe, 0)), SUM(COALESCE(r.ImporteConIVA, 0)),
        SUM(COALESCE(r.ImporteSuplidos, 0)), SUM(COALESCE(r.ImporteCoste, 0)), COUNT(*))::talvo_sales_delta
      FROM talvo_new_rows r
      GROUP BY r.Empresa, r.TipoDoc, r.Numero COLLATE "C", COALESCE(r.IVA, 0), COALESCE(r.RE, 0));
  ELSIF TG_OP = 'DELETE' THEN
    deltas := ARRAY(SELECT ROW(r.Empresa, r.TipoDoc, r.Numero COLLATE "C", 0, NULL, COALESCE(r.IVA, 0),
        COALESCE(r.RE, 0), -SUM(COALESCE(r.Importe, 0)), -SUM(COALESCE(r.ImporteConIVA, 0)),
        -SUM(COALESCE(r.ImporteSuplidos, 0)), -SUM(COALESCE(r.ImporteCoste, 0)), -COUNT(*))::talvo_sales_delta
      FROM talvo_old_rows r
      GROUP BY r.Empresa, r.TipoDoc, r.Numero COLLATE "C", COALESCE(r.IVA, 0), COALESCE(r.RE, 0));
  ELSE
    deltas := ARRAY(SELECT ROW(r.Empresa, r.TipoDoc, r.Numero, 0, NULL, r.IVA, r.RE, SUM(r.s * r.Importe),
        SUM(r.s * r.ImporteConIVA), SUM(r.s * r.Suplidos), SUM(r.s * r.Coste), SUM(r.s))::talvo_sales_delta
      FROM (SELECT o.Empresa, o.TipoDoc, o.Numero COLLATE "C" AS Numero, COALESCE(o.IVA, 0) AS IVA,
          COALESCE(o.RE, 0) AS RE, COALESCE(o.Importe, 0) AS Importe, COALESCE(o.ImporteConIVA, 0) AS ImporteConIVA,
          COALESCE(o.ImporteSuplidos, 0) AS Suplidos, COALESCE(o.ImporteCoste, 0) AS Coste, -1 AS s
        FROM talvo_old_rows o
        UNION ALL
        SELECT n.Empresa, n.TipoDoc, n.Numero COLLATE "C", COALESCE(n.IVA, 0), COALESCE(n.RE, 0),
          COALESCE(n.Importe, 0), COALESCE(n.ImporteConIVA, 0), COALESCE(n.ImporteSuplidos, 0),
          COALESCE(n.ImporteCoste, 0), 1
        FROM talvo_new_rows n) r
      GROUP BY r.Empresa, r.TipoDoc, r.Numero, r.IVA, r.RE);
  END IF;
  IF cardinality(deltas) = 0 THEN
    RETURN NULL;
  END IF;
  PERFORM talvo_sales_summaries_apply(talvo_sales_deltas_headers(deltas, true), true, true, true);
  RETURN NULL;
END
$$
GO
SELECT talvo_statement_triggers('DocumentosVentasLin', 'DocumentosVentasLin_Resumenes')
GO

CREATE FUNCTION DocumentosVentasCab_Resumenes() RETURNS trigger
LANGUAGE plpgsql SET work_mem = '64MB' AS $$
DECLARE
  deltas talvo_sales_delta[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(ROW(h.Empresa, h.TipoDoc, h.Numero, COALESCE(h.VenCliente, 0), h.Estado, 0, 0,
        COALESCE(l.Importe, 0), 0, 0, 0, 1)::talvo_sales_delta) INTO deltas
    FROM talvo_new_rows h JOIN DocumentosVentasLin l
      ON l.Empresa = h.Empresa AND l.TipoDoc = h.TipoDoc AND l.Numero = h.Numero;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(ROW(h.Empresa, h.TipoDoc, h.Numero, COALESCE(h.VenCliente, 0), h.Estado, 0, 0,
        -COALESCE(l.Importe, 0), 0, 0, 0, -1)::talvo_sales_delta) INTO deltas
    FROM talvo_old_rows h JOIN DocumentosVentasLin l
      ON l.Empresa = h.Empresa AND l.TipoDoc = h.TipoDoc AND l.Numero = h.Numero;
  ELSE
    SELECT array_agg(x.d) INTO deltas FROM (
      SELECT ROW(h.Empresa, h.TipoDoc, h.Numero, h.VenCliente, h.Estado, 0, 0, -COALESCE(l.Importe, 0), 0, 0, 0,
        -1)::talvo_sales_delta AS d
      FROM (SELECT o.Empresa, o.TipoDoc, o.Numero, COALESCE(o.VenCliente, 0) AS VenCliente, o.Estado
        FROM talvo_old_rows o EXCEPT ALL
        SELECT n.Empresa, n.TipoDoc, n.Numero, COALESCE(n.VenCliente, 0), n.Estado FROM talvo_new_rows n) h
        JOIN DocumentosVentasLin l ON l.Empresa = h.Empresa AND l.TipoDoc = h.TipoDoc AND l.Numero = h.Numero
      UNION ALL
      SELECT ROW(h.Empresa, h.TipoDoc, h.Numero, h.VenCliente, h.Estado, 0, 0, COALESCE(l.Importe, 0), 0, 0, 0,
        1)::talvo_sales_delta
      FROM (SELECT n.Empresa, n.TipoDoc, n.Numero, COALESCE(n.VenCliente, 0) AS VenCliente, n.Estado
        FROM talvo_new_rows n EXCEPT ALL
        SELECT o.Empresa, o.TipoDoc, o.Numero, COALESCE(o.VenCliente, 0), o.Estado FROM talvo_old_rows o) h
        JOIN DocumentosVentasLin l ON l.Empresa = h.Empresa AND l.TipoDoc = h.TipoDoc AND l.Numero = h.Numero) x;
  END IF;
  IF deltas IS NOT NULL THEN
    PERFORM talvo_sales_summaries_apply(deltas, true, false, true);
  END IF;
  RETURN NULL;
END
$$
GO
SELECT talvo_statement_triggers('DocumentosVentasCab', 'DocumentosVentasCab_Resumenes')
GO

-- Units pending to serve: order lines (TipoDoc 2) whose header is in
-- "Edición", with product and warehouse, each its units not yet sent.
-- Lines with nothing left to serve (or served beyond what was ordered) do
-- not count.
SELECT talvo_summary_attach('vistaproductospdtservir',
  'SELECT l.Empresa, l.Almacen, l.Producto, COALESCE(l.Atributo1, '''')::varchar(20) AS Atributo1,'
  ' COALESCE(l.Atributo2, '''')::varchar(20) AS Atributo2, COALESCE(l.Atributo3, '''')::varchar(20) AS Atributo3,'
  ' SUM(COALESCE(l.Unidades, 0) - COALESCE(l.UnidadesEnviadas, 0)) AS Unidades, COUNT(*) AS Lineas'
  ' FROM DocumentosVentasLin l'
  ' JOIN DocumentosVentasCab c ON c.Empresa = l.Empresa AND c.TipoDoc = l.TipoDoc AND c.Numero = l.Numero'
  ' WHERE l.TipoDoc = 2 AND c.Estado = 0 AND l.Producto <> '''' AND l.Almacen <> '''''
  ' AND COALESCE(l.Unidades, 0) - COALESCE(l.UnidadesEnviadas, 0) > 0'
  ' GROUP BY l.Empresa, l.Almacen, l.Producto, COALESCE(l.Atributo1, ''''), COALESCE(l.Atributo2, ''''),'
  ' COALESCE(l.Atributo3, '''')',
  ARRAY['documentosventaslin', 'documentosventascab'])
GO

-- The stock movements of the delivery-note lines (talvo_line_movements):
-- origin 5 "Venta", exits (Tipo 1), valued at the line's Importe, dated and
-- given the project of their note.
SELECT talvo_line_movements_attach('AlbaranesVentasLin', 'AlbaranesVentasCab', 1, 5, 'Importe')
GO
