-- The indexed views the purchase screens read, as summary tables under the
-- views' names kept by statement triggers in the writing transaction (each
-- statement adds its sums per group instead of recounting the groups, so a
-- line costs the same whatever its document or supplier already holds; a
-- group whose count of lines reaches 0 goes), the
-- units pending to receive on purchase orders, and the stock movements of
-- the delivery-note lines. The definitions here are the ones the program's
-- regeneration routines rebuild from (purchases/kvOCompras.cpp); the tests
-- hold the two together.

-- Per delivery note and VAT and surcharge percentage: the lines' amounts in
-- the note's currency, outlays, amounts with VAT and the count of lines.
SELECT talvo_summary_create('vistaalbaranescomprastotales', ARRAY['empresa', 'numero', 'iva', 're'],
  'SELECT L.Empresa, L.Numero, COALESCE(L.IVA, 0) AS IVA, COALESCE(L.RE, 0) AS RE,'
  ' SUM(COALESCE(L.Importe, 0)) AS Importe, SUM(COALESCE(L.ImporteSuplidos, 0)) AS Suplidos,'
  ' SUM(L.ImporteConIVA) AS ImporteConIVA, COUNT(*) AS NumMovi FROM AlbaranesComprasLin L'
  ' GROUP BY L.Empresa, L.Numero, COALESCE(L.IVA, 0), COALESCE(L.RE, 0)',
  ARRAY[]::text[])
GO
-- The same per quote or order.
SELECT talvo_summary_create('vistadocumentoscomprastotales', ARRAY['empresa', 'tipodoc', 'numero', 'iva', 're'],
  'SELECT L.Empresa, L.TipoDoc, L.Numero, COALESCE(L.IVA, 0) AS IVA, COALESCE(L.RE, 0) AS RE,'
  ' SUM(COALESCE(L.Importe, 0)) AS Importe, SUM(L.ImporteSuplidos) AS ImporteSuplidos,'
  ' SUM(L.ImporteConIVA) AS ImporteConIVA, COUNT(*) AS NumMovi FROM DocumentosComprasLin L'
  ' GROUP BY L.Empresa, L.TipoDoc, L.Numero, COALESCE(L.IVA, 0), COALESCE(L.RE, 0)',
  ARRAY[]::text[])
GO
-- Per supplier and state of the delivery notes, in local currency (each line
-- times its note's exchange rate; a missing rate counts as 0). A header whose
-- supplier, state or rate changes moves its lines' groups.
SELECT talvo_summary_create('vistaalbaranescomprasproveedores', ARRAY['empresa', 'comproveedor', 'estado'],
  'SELECT C.Empresa, COALESCE(C.ComProveedor, 0) AS ComProveedor, C.Estado,'
  ' SUM(COALESCE(L.Importe, 0) * COALESCE(C.Cotizacion, 0)::numeric(19,8)) AS Importe,'
  ' SUM(COALESCE(L.ImporteSuplidos, 0) * COALESCE(C.Cotizacion, 0)::numeric(19,8)) AS ImporteSuplidos,'
  ' SUM(L.ImporteConIVA * COALESCE(C.Cotizacion, 0)::numeric(19,8)) AS ImporteConIVA, COUNT(*) AS NumMovi'
  ' FROM AlbaranesComprasLin L JOIN AlbaranesComprasCab C ON C.Empresa = L.Empresa AND C.Numero = L.Numero'
  ' GROUP BY C.Empresa, COALESCE(C.ComProveedor, 0), C.Estado',
  ARRAY[]::text[])
GO
-- Per supplier, kind and state of the quotes and orders, the same way.
SELECT talvo_summary_create('vistadocumentoscomprasproveedores',
  ARRAY['empresa', 'comproveedor', 'tipodoc', 'estado'],
  'SELECT C.Empresa, COALESCE(C.ComProveedor, 0) AS ComProveedor, C.TipoDoc, C.Estado,'
  ' SUM(COALESCE(L.Importe, 0) * COALESCE(C.Cotizacion, 0)::numeric(19,8)) AS Importe,'
  ' SUM(L.ImporteSuplidos * COALESCE(C.Cotizacion, 0)::numeric(19,8)) AS ImporteSuplidos,'
  ' SUM(L.ImporteConIVA * COALESCE(C.Cotizacion, 0)::numeric(19,8)) AS ImporteConIVA, COUNT(*) AS NumMovi'
  ' FROM DocumentosComprasLin L JOIN DocumentosComprasCab C ON C.Empresa = L.Empresa AND C.TipoDoc = L.TipoDoc'
  ' AND C.Numero = L.Numero GROUP BY C.Empresa, COALESCE(C.ComProveedor, 0), C.TipoDoc, C.Estado',
  ARRAY[]::text[])
GO

-- The changes of one statement: a row per document and VAT rates (or per
-- moved header), its amounts with the sign of the change and 1 or -1 lines a
-- line in NumMovi; the header's supplier, state and exchange rate (null: the
-- line has no header and counts in the totals only).
CREATE TYPE talvo_purchase_delta AS (
  Empresa smallint,
  TipoDoc smallint,
  Numero varchar(20),
  ComProveedor integer,
  Estado smallint,
  Cotizacion numeric(19,8),
  IVA numeric,
  RE numeric,
  Importe numeric,
  Suplidos numeric,
  ImporteConIVA numeric,
  NumMovi bigint
)
GO

-- Adds the deltas of delivery notes (`documents` false) or of quotes and
-- orders to the document totals (`withTotals`) and to the supplier summary
-- (`withSuppliers`), there each amount times its header's exchange rate.
CREATE FUNCTION talvo_purchase_summaries_apply(deltas talvo_purchase_delta[], documents boolean,
  withTotals boolean, withSuppliers boolean) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  k record;
BEGIN
  IF withTotals AND NOT documents THEN
    INSERT INTO VistaAlbaranesComprasTotales AS v (Empresa, Numero, IVA, RE, Importe, Suplidos, ImporteConIVA,
      NumMovi)
    SELECT d.Empresa, d.Numero COLLATE es_ci, d.IVA, d.RE, SUM(d.Importe), SUM(d.Suplidos), SUM(d.ImporteConIVA),
      SUM(d.NumMovi)
    FROM unnest(deltas) d GROUP BY 1, 2, 3, 4
    HAVING SUM(d.NumMovi) <> 0 OR SUM(d.Importe) <> 0 OR SUM(d.Suplidos) <> 0 OR SUM(d.ImporteConIVA) <> 0
    ORDER BY 1, 2, 3, 4
    ON CONFLICT (Empresa, Numero, IVA, RE) DO UPDATE SET Importe = v.Importe + EXCLUDED.Importe,
      Suplidos = v.Suplidos + EXCLUDED.Suplidos, ImporteConIVA = v.ImporteConIVA + EXCLUDED.ImporteConIVA,
      NumMovi = v.NumMovi + EXCLUDED.NumMovi;
    FOR k IN SELECT DISTINCT d.Empresa, d.Numero COLLATE es_ci AS Numero, d.IVA, d.RE FROM unnest(deltas) d
        WHERE d.NumMovi < 0 ORDER BY 1, 2, 3, 4 LOOP
      DELETE FROM VistaAlbaranesComprasTotales v WHERE v.Empresa = k.Empresa AND v.Numero = k.Numero
        AND v.IVA = k.IVA AND v.RE = k.RE AND v.NumMovi = 0;
    END LOOP;
  ELSIF withTotals THEN
    INSERT INTO VistaDocumentosComprasTotales AS v (Empresa, TipoDoc, Numero, IVA, RE, Importe, ImporteSuplidos,
      ImporteConIVA, NumMovi)
    SELECT d.Empresa, d.TipoDoc, d.Numero COLLATE es_ci, d.IVA, d.RE, SUM(d.Importe), SUM(d.Suplidos),
      SUM(d.ImporteConIVA), SUM(d.NumMovi)
    FROM unnest(deltas) d GROUP BY 1, 2, 3, 4, 5
    HAVING SUM(d.NumMovi) <> 0 OR SUM(d.Importe) <> 0 OR SUM(d.Suplidos) <> 0 OR SUM(d.ImporteConIVA) <> 0
    ORDER BY 1, 2, 3, 4, 5
    ON CONFLICT (Empresa, TipoDoc, Numero, IVA, RE) DO UPDATE SET Importe = v.Importe + EXCLUDED.Importe,
      ImporteSuplidos = v.ImporteSuplidos + EXCLUDED.ImporteSuplidos,
      ImporteConIVA = v.ImporteConIVA + EXCLUDED.ImporteConIVA, NumMovi = v.NumMovi + EXCLUDED.NumMovi;
    FOR k IN SELECT DISTINCT d.Empresa, d.TipoDoc, d.Numero COLLATE es_ci AS Numero, d.IVA, d.RE
        FROM unnest(deltas) d WHERE d.NumMovi < 0 ORDER BY 1, 2, 3, 4, 5 LOOP
      DELETE FROM VistaDocumentosComprasTotales v WHERE v.Empresa = k.Empresa AND v.TipoDoc = k.TipoDoc
        AND v.Numero = k.Numero AND v.IVA = k.IVA AND v.RE = k.RE AND v.NumMovi = 0;
    END LOOP;
  END IF;
  IF withSuppliers AND NOT documents THEN
    INSERT INTO VistaAlbaranesComprasProveedores AS v (Empresa, ComProveedor, Estado, Importe, ImporteSuplidos,
      ImporteConIVA, NumMovi)
    SELECT d.Empresa, d.ComProveedor, d.Estado, SUM(d.Importe * d.Cotizacion), SUM(d.Suplidos * d.Cotizacion),
      SUM(d.ImporteConIVA * d.Cotizacion), SUM(d.NumMovi)
    FROM unnest(deltas) d WHERE d.Estado IS NOT NULL GROUP BY 1, 2, 3
    HAVING SUM(d.NumMovi) <> 0 OR SUM(d.Importe * d.Cotizacion) <> 0 OR SUM(d.Suplidos * d.Cotizacion) <> 0
      OR SUM(d.ImporteConIVA * d.Cotizacion) <> 0
    ORDER BY 1, 2, 3
    ON CONFLICT (Empresa, ComProveedor, Estado) DO UPDATE SET Importe = v.Importe + EXCLUDED.Importe,
      ImporteSuplidos = v.ImporteSuplidos + EXCLUDED.ImporteSuplidos,
      ImporteConIVA = v.ImporteConIVA + EXCLUDED.ImporteConIVA, NumMovi = v.NumMovi + EXCLUDED.NumMovi;
    FOR k IN SELECT DISTINCT d.Empresa, d.ComProveedor, d.Estado FROM unnest(deltas) d
        WHERE d.NumMovi < 0 AND d.Estado IS NOT NULL ORDER BY 1, 2, 3 LOOP
      DELETE FROM VistaAlbaranesComprasProveedores v WHERE v.Empresa = k.Empresa
        AND v.ComProveedor = k.ComProveedor AND v.Estado = k.Estado AND v.NumMovi = 0;
    END LOOP;
  ELSIF withSuppliers THEN
    INSERT INTO VistaDocumentosComprasProveedores AS v (Empresa, ComProveedor, TipoDoc, Estado, Importe,
      ImporteSuplidos, ImporteConIVA, NumMovi)
    SELECT d.Empresa, d.ComProveedor, d.TipoDoc, d.Estado, SUM(d.Importe * d.Cotizacion),
      SUM(d.Suplidos * d.Cotizacion), SUM(d.ImporteConIVA * d.Cotizacion), SUM(d.NumMovi)
    FROM unnest(deltas) d WHERE d.Estado IS NOT NULL GROUP BY 1, 2, 3, 4
    HAVING SUM(d.NumMovi) <> 0 OR SUM(d.Importe * d.Cotizacion) <> 0 OR SUM(d.Suplidos * d.Cotizacion) <> 0
      OR SUM(d.ImporteConIVA * d.Cotizacion) <> 0
    ORDER BY 1, 2, 3, 4
    ON CONFLICT (Empresa, ComProveedor, TipoDoc, Estado) DO UPDATE SET Importe = v.Importe + EXCLUDED.Importe,
      ImporteSuplidos = v.ImporteSuplidos + EXCLUDED.ImporteSuplidos,
      ImporteConIVA = v.ImporteConIVA + EXCLUDED.ImporteConIVA, NumMovi = v.NumMovi + EXCLUDED.NumMovi;
    FOR k IN SELECT DISTINCT d.Empresa, d.ComProveedor, d.TipoDoc, d.Estado FROM unnest(deltas) d
        WHERE d.NumMovi < 0 AND d.Estado IS NOT NULL ORDER BY 1, 2, 3, 4 LOOP
      DELETE FROM VistaDocumentosComprasProveedores v WHERE v.Empresa = k.Empresa
        AND v.ComProveedor = k.ComProveedor AND v.TipoDoc = k.TipoDoc AND v.Estado = k.Estado AND v.NumMovi = 0;
    END LOOP;
  END IF;
END
$$
GO

-- Delivery-note lines: both summaries. The statement's lines are summed per
-- note and rates first, comparing numbers as bytes (cheap); each note's
-- header is then locked (FOR SHARE: a header's change of supplier, state or
-- rate in another session waits, or is waited for, and neither misses the
-- other) and read once.
CREATE FUNCTION AlbaranesComprasLin_Resumenes() RETURNS trigger
LANGUAGE plpgsql SET work_mem = '64MB' AS $$
DECLARE
  changed text := CASE TG_OP
    WHEN 'INSERT' THEN 'SELECT n.*, 1 AS s FROM talvo_new_rows n'
    WHEN 'DELETE' THEN 'SELECT o.*, -1 AS s FROM talvo_old_rows o'
    ELSE 'SELECT o.*, -1 AS s FROM talvo_old_rows o UNION ALL SELECT n.*, 1 FROM talvo_new_rows n' END;
  grouped text;
  deltas talvo_purchase_delta[];
BEGIN
  grouped := 'SELECT r.Empresa, r.Numero COLLATE "C" AS Numero, COALESCE(r.IVA, 0) AS IVA, COALESCE(r.RE, 0) AS RE,'
    ' SUM(r.s * COALESCE(r.Importe, 0)) AS Importe, SUM(r.s * COALESCE(r.ImporteSuplidos, 0)) AS Suplidos,'
    ' SUM(r.s * r.ImporteConIVA) AS ImporteConIVA, SUM(r.s) AS NumMovi FROM (' || changed || ') r'
    ' GROUP BY 1, 2, 3, 4';
  EXECUTE 'SELECT 1 FROM AlbaranesComprasCab c WHERE (c.Empresa, c.Numero) IN (SELECT DISTINCT g.Empresa,'
    ' g.Numero COLLATE es_ci FROM (' || grouped || ') g) ORDER BY c.Empresa, c.Numero FOR SHARE OF c';
  EXECUTE 'SELECT array_agg(ROW(g.Empresa, NULL, g.Numero, COALESCE(c.ComProveedor, 0), c.Estado,'
    ' COALESCE(c.Cotizacion, 0)::numeric(19,8), g.IVA, g.RE, g.Importe, g.Suplidos, g.ImporteConIVA,'
    ' g.NumMovi)::talvo_purchase_delta) FROM (' || grouped || ') g'
    ' LEFT JOIN AlbaranesComprasCab c ON c.Empresa = g.Empresa AND c.Numero = g.Numero COLLATE es_ci' INTO deltas;
  IF deltas IS NOT NULL THEN
    PERFORM talvo_purchase_summaries_apply(deltas, false, true, true);
  END IF;
  RETURN NULL;
END
$$
GO
SELECT talvo_statement_triggers('AlbaranesComprasLin', 'AlbaranesComprasLin_Resumenes')
GO

-- A delivery-note header that comes or goes while lines stay moves their
-- amounts into or out of the supplier summary.
CREATE FUNCTION AlbaranesComprasCab_Resumenes() RETURNS trigger
LANGUAGE plpgsql SET work_mem = '64MB' AS $$
DECLARE
  deltas talvo_purchase_delta[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(ROW(h.Empresa, NULL, h.Numero, COALESCE(h.ComProveedor, 0), h.Estado,
        COALESCE(h.Cotizacion, 0)::numeric(19,8), 0, 0, COALESCE(l.Importe, 0), COALESCE(l.ImporteSuplidos, 0),
        l.ImporteConIVA, 1)::talvo_purchase_delta) INTO deltas
    FROM talvo_new_rows h JOIN AlbaranesComprasLin l ON l.Empresa = h.Empresa AND l.Numero = h.Numero;
  ELSE
    SELECT array_agg(ROW(h.Empresa, NULL, h.Numero, COALESCE(h.ComProveedor, 0), h.Estado,
        COALESCE(h.Cotizacion, 0)::numeric(19,8), 0, 0, -COALESCE(l.Importe, 0), -COALESCE(l.ImporteSuplidos, 0),
        -l.ImporteConIVA, -1)::talvo_purchase_delta) INTO deltas
    FROM talvo_old_rows h JOIN AlbaranesComprasLin l ON l.Empresa = h.Empresa AND l.Numero = h.Numero;
  END IF;
  IF deltas IS NOT NULL THEN
    PERFORM talvo_purchase_summaries_apply(deltas, false, false, true);
  END IF;
  RETURN NULL;
END
$$
GO
-- A header's change, row by row so that its old and new values go together:
-- its lines leave the group of the old values and, unless the note was
-- renumbered, join that of the new ones. A renumbered note's lines follow it
-- (the key's cascade) and their own trigger adds them under the new number,
-- where the old number finds no header; whether that ran already or not,
-- its lines are under one of the two numbers.
CREATE FUNCTION AlbaranesComprasCab_ResumenesFila() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  renamed boolean := OLD.Empresa <> NEW.Empresa OR OLD.Numero <> NEW.Numero;
  oldRate numeric(19,8) := COALESCE(OLD.Cotizacion, 0)::numeric(19,8);
  newRate numeric(19,8) := COALESCE(NEW.Cotizacion, 0)::numeric(19,8);
  deltas talvo_purchase_delta[];
BEGIN
  IF NOT renamed AND COALESCE(OLD.ComProveedor, 0) = COALESCE(NEW.ComProveedor, 0) AND OLD.Estado = NEW.Estado
      AND oldRate = newRate THEN
    RETURN NULL;
  END IF;
  SELECT array_agg(x.d) INTO deltas FROM (
    SELECT ROW(OLD.Empresa, NULL, OLD.Numero, COALESCE(OLD.ComProveedor, 0), OLD.Estado, oldRate, 0, 0,
      -COALESCE(l.Importe, 0), -COALESCE(l.ImporteSuplidos, 0), -l.ImporteConIVA, -1)::talvo_purchase_delta AS d
    FROM AlbaranesComprasLin l
    WHERE (l.Empresa = OLD.Empresa AND l.Numero = OLD.Numero) OR (renamed AND l.Empresa = NEW.Empresa
      AND l.Numero = NEW.Numero)
    UNION ALL
    SELECT ROW(NEW.Empresa, NULL, NEW.Numero, COALESCE(NEW.ComProveedor, 0), NEW.Estado, newRate, 0, 0,
      COALESCE(l.Importe, 0), COALESCE(l.ImporteSuplidos, 0), l.ImporteConIVA, 1)::talvo_purchase_delta
    FROM AlbaranesComprasLin l WHERE NOT renamed AND l.Empresa = NEW.Empresa AND l.Numero = NEW.Numero) x;
  IF deltas IS NOT NULL THEN
    PERFORM talvo_purchase_summaries_apply(deltas, false, false, true);
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER AlbaranesComprasCab_Resumenes_ins AFTER INSERT ON AlbaranesComprasCab
REFERENCING NEW TABLE AS talvo_new_rows FOR EACH STATEMENT EXECUTE FUNCTION AlbaranesComprasCab_Resumenes()
GO
CREATE TRIGGER AlbaranesComprasCab_Resumenes_upd AFTER UPDATE ON AlbaranesComprasCab
FOR EACH ROW EXECUTE FUNCTION AlbaranesComprasCab_ResumenesFila()
GO
CREATE TRIGGER AlbaranesComprasCab_Resumenes_del AFTER DELETE ON AlbaranesComprasCab
REFERENCING OLD TABLE AS talvo_old_rows FOR EACH STATEMENT EXECUTE FUNCTION AlbaranesComprasCab_Resumenes()
GO

-- Quote and order lines: both summaries, the same way.
CREATE FUNCTION DocumentosComprasLin_Resumenes() RETURNS trigger
LANGUAGE plpgsql SET work_mem = '64MB' AS $$
DECLARE
  changed text := CASE TG_OP
    WHEN 'INSERT' THEN 'SELECT n.*, 1 AS s FROM talvo_new_rows n'
    WHEN 'DELETE' THEN 'SELECT o.*, -1 AS s FROM talvo_old_rows o'
    ELSE 'SELECT o.*, -1 AS s FROM talvo_old_rows o UNION ALL SELECT n.*, 1 FROM talvo_new_rows n' END;
  grouped text;
  deltas talvo_purchase_delta[];
BEGIN
  grouped := 'SELECT r.Empresa, r.TipoDoc, r.Numero COLLATE "C" AS Numero, COALESCE(r.IVA, 0) AS IVA,'
    ' COALESCE(r.RE, 0) AS RE, SUM(r.s * COALESCE(r.Importe, 0)) AS Importe,'
    ' SUM(r.s * r.ImporteSuplidos) AS Suplidos, SUM(r.s * r.ImporteConIVA) AS ImporteConIVA, SUM(r.s) AS NumMovi'
    ' FROM (' || changed || ') r GROUP BY 1, 2, 3, 4, 5';
  EXECUTE 'SELECT 1 FROM DocumentosComprasCab c WHERE (c.Empresa, c.TipoDoc, c.Numero) IN (SELECT DISTINCT'
    ' g.Empresa, g.TipoDoc, g.Numero COLLATE es_ci FROM (' || grouped || ') g)'
    ' ORDER BY c.Empresa, c.TipoDoc, c.Numero FOR SHARE OF c';
  EXECUTE 'SELECT array_agg(ROW(g.Empresa, g.TipoDoc, g.Numero, COALESCE(c.ComProveedor, 0), c.Estado,'
    ' COALESCE(c.Cotizacion, 0)::numeric(19,8), g.IVA, g.RE, g.Importe, g.Suplidos, g.ImporteConIVA,'
    ' g.NumMovi)::talvo_purchase_delta) FROM (' || grouped || ') g'
    ' LEFT JOIN DocumentosComprasCab c ON c.Empresa = g.Empresa AND c.TipoDoc = g.TipoDoc'
    ' AND c.Numero = g.Numero COLLATE es_ci' INTO deltas;
  IF deltas IS NOT NULL THEN
    PERFORM talvo_purchase_summaries_apply(deltas, true, true, true);
  END IF;
  RETURN NULL;
END
$$
GO
SELECT talvo_statement_triggers('DocumentosComprasLin', 'DocumentosComprasLin_Resumenes')
GO

CREATE FUNCTION DocumentosComprasCab_Resumenes() RETURNS trigger
LANGUAGE plpgsql SET work_mem = '64MB' AS $$
DECLARE
  deltas talvo_purchase_delta[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(ROW(h.Empresa, h.TipoDoc, h.Numero, COALESCE(h.ComProveedor, 0), h.Estado,
        COALESCE(h.Cotizacion, 0)::numeric(19,8), 0, 0, COALESCE(l.Importe, 0), l.ImporteSuplidos, l.ImporteConIVA,
        1)::talvo_purchase_delta) INTO deltas
    FROM talvo_new_rows h JOIN DocumentosComprasLin l
      ON l.Empresa = h.Empresa AND l.TipoDoc = h.TipoDoc AND l.Numero = h.Numero;
  ELSE
    SELECT array_agg(ROW(h.Empresa, h.TipoDoc, h.Numero, COALESCE(h.ComProveedor, 0), h.Estado,
        COALESCE(h.Cotizacion, 0)::numeric(19,8), 0, 0, -COALESCE(l.Importe, 0), -l.ImporteSuplidos,
        -l.ImporteConIVA, -1)::talvo_purchase_delta) INTO deltas
    FROM talvo_old_rows h JOIN DocumentosComprasLin l
      ON l.Empresa = h.Empresa AND l.TipoDoc = h.TipoDoc AND l.Numero = h.Numero;
  END IF;
  IF deltas IS NOT NULL THEN
    PERFORM talvo_purchase_summaries_apply(deltas, true, false, true);
  END IF;
  RETURN NULL;
END
$$
GO
-- A header's change, row by row, as for the delivery notes.
CREATE FUNCTION DocumentosComprasCab_ResumenesFila() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  renamed boolean := OLD.Empresa <> NEW.Empresa OR OLD.TipoDoc <> NEW.TipoDoc OR OLD.Numero <> NEW.Numero;
  oldRate numeric(19,8) := COALESCE(OLD.Cotizacion, 0)::numeric(19,8);
  newRate numeric(19,8) := COALESCE(NEW.Cotizacion, 0)::numeric(19,8);
  deltas talvo_purchase_delta[];
BEGIN
  IF NOT renamed AND COALESCE(OLD.ComProveedor, 0) = COALESCE(NEW.ComProveedor, 0) AND OLD.Estado = NEW.Estado
      AND oldRate = newRate THEN
    RETURN NULL;
  END IF;
  SELECT array_agg(x.d) INTO deltas FROM (
    SELECT ROW(OLD.Empresa, OLD.TipoDoc, OLD.Numero, COALESCE(OLD.ComProveedor, 0), OLD.Estado, oldRate, 0, 0,
      -COALESCE(l.Importe, 0), -l.ImporteSuplidos, -l.ImporteConIVA, -1)::talvo_purchase_delta AS d
    FROM DocumentosComprasLin l
    WHERE (l.Empresa = OLD.Empresa AND l.TipoDoc = OLD.TipoDoc AND l.Numero = OLD.Numero)
      OR (renamed AND l.Empresa = NEW.Empresa AND l.TipoDoc = NEW.TipoDoc AND l.Numero = NEW.Numero)
    UNION ALL
    SELECT ROW(NEW.Empresa, NEW.TipoDoc, NEW.Numero, COALESCE(NEW.ComProveedor, 0), NEW.Estado, newRate, 0, 0,
      COALESCE(l.Importe, 0), l.ImporteSuplidos, l.ImporteConIVA, 1)::talvo_purchase_delta
    FROM DocumentosComprasLin l
    WHERE NOT renamed AND l.Empresa = NEW.Empresa AND l.TipoDoc = NEW.TipoDoc AND l.Numero = NEW.Numero) x;
  IF deltas IS NOT NULL THEN
    PERFORM talvo_purchase_summaries_apply(deltas, true, false, true);
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER DocumentosComprasCab_Resumenes_ins AFTER INSERT ON DocumentosComprasCab
REFERENCING NEW TABLE AS talvo_new_rows FOR EACH STATEMENT EXECUTE FUNCTION DocumentosComprasCab_Resumenes()
GO
CREATE TRIGGER DocumentosComprasCab_Resumenes_upd AFTER UPDATE ON DocumentosComprasCab
FOR EACH ROW EXECUTE FUNCTION DocumentosComprasCab_ResumenesFila()
GO
CREATE TRIGGER DocumentosComprasCab_Resumenes_del AFTER DELETE ON DocumentosComprasCab
REFERENCING OLD TABLE AS talvo_old_rows FOR EACH STATEMENT EXECUTE FUNCTION DocumentosComprasCab_Resumenes()
GO

-- A header's delete takes its lines first, while the header is still there:
-- the statement triggers of the lines then find the supplier groups those
-- lines counted in (the lines' foreign keys would delete them only after the
-- header is gone, out of the summaries' sight).
CREATE FUNCTION AlbaranesComprasCab_BorrarLineas() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM AlbaranesComprasLin WHERE Empresa = OLD.Empresa AND Numero = OLD.Numero;
  RETURN OLD;
END
$$
GO
CREATE TRIGGER AlbaranesComprasCab_BorrarLineas BEFORE DELETE ON AlbaranesComprasCab
FOR EACH ROW EXECUTE FUNCTION AlbaranesComprasCab_BorrarLineas()
GO
CREATE FUNCTION DocumentosComprasCab_BorrarLineas() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM DocumentosComprasLin WHERE Empresa = OLD.Empresa AND TipoDoc = OLD.TipoDoc AND Numero = OLD.Numero;
  RETURN OLD;
END
$$
GO
CREATE TRIGGER DocumentosComprasCab_BorrarLineas BEFORE DELETE ON DocumentosComprasCab
FOR EACH ROW EXECUTE FUNCTION DocumentosComprasCab_BorrarLineas()
GO

-- Units pending to receive: order lines (TipoDoc 2) of open orders (Estado
-- below 2) with product and warehouse; an order line's Unidades are what is
-- still pending, and a line with none pending does not count.
SELECT talvo_summary_attach('vistaproductospdtrecibir',
  'SELECT l.Empresa, l.Almacen, l.Producto, COALESCE(l.Atributo1, '''')::varchar(20) AS Atributo1,'
  ' COALESCE(l.Atributo2, '''')::varchar(20) AS Atributo2, COALESCE(l.Atributo3, '''')::varchar(20) AS Atributo3,'
  ' SUM(l.Unidades) AS Unidades, COUNT(*) AS Lineas'
  ' FROM DocumentosComprasLin l'
  ' JOIN DocumentosComprasCab c ON c.Empresa = l.Empresa AND c.TipoDoc = l.TipoDoc AND c.Numero = l.Numero'
  ' WHERE l.TipoDoc = 2 AND c.Estado < 2 AND l.Producto <> '''' AND l.Almacen <> '''''
  ' AND COALESCE(l.Unidades, 0) <> 0'
  ' GROUP BY l.Empresa, l.Almacen, l.Producto, COALESCE(l.Atributo1, ''''), COALESCE(l.Atributo2, ''''),'
  ' COALESCE(l.Atributo3, '''')',
  ARRAY['documentoscompraslin', 'documentoscomprascab'])
GO

-- The stock movements of the delivery-note lines (talvo_line_movements):
-- origin 4 "Compra", entries (Tipo 0), valued at the line's amount in local
-- currency, dated and given the project of their note; a note's delete
-- takes its lines with it and so their movements.
SELECT talvo_line_movements_attach('AlbaranesComprasLin', 'AlbaranesComprasCab', 0, 4, 'ImporteDL')
GO
