-- The indexed views the purchase screens read, as summary tables under the
-- views' names kept by statement triggers in the writing transaction, the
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
  ARRAY['albaranescompraslin'])
GO
-- The same per quote or order.
SELECT talvo_summary_create('vistadocumentoscomprastotales', ARRAY['empresa', 'tipodoc', 'numero', 'iva', 're'],
  'SELECT L.Empresa, L.TipoDoc, L.Numero, COALESCE(L.IVA, 0) AS IVA, COALESCE(L.RE, 0) AS RE,'
  ' SUM(COALESCE(L.Importe, 0)) AS Importe, SUM(L.ImporteSuplidos) AS ImporteSuplidos,'
  ' SUM(L.ImporteConIVA) AS ImporteConIVA, COUNT(*) AS NumMovi FROM DocumentosComprasLin L'
  ' GROUP BY L.Empresa, L.TipoDoc, L.Numero, COALESCE(L.IVA, 0), COALESCE(L.RE, 0)',
  ARRAY['documentoscompraslin'])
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
  ARRAY['albaranescompraslin', 'albaranescomprascab'])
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
  ARRAY['documentoscompraslin', 'documentoscomprascab'])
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

-- The stock movements of the delivery-note lines: origin 4 "Compra", entries
-- (Tipo 0) with the line's units and quantity with their sign (a return to
-- the supplier is an entry of negative units) and its amount in local
-- currency, dated and given the project of their header. Set-based: a
-- statement writing many lines writes their movements at once; a note's
-- delete takes its lines with it and so their movements.
CREATE FUNCTION AlbaranesComprasLin_Movimientos() RETURNS trigger
LANGUAGE plpgsql SET work_mem = '64MB' AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    DELETE FROM Movimientos m USING talvo_old_rows o
    WHERE m.Empresa = o.Empresa AND m.Origen = 4 AND talvo_document_key(m.Documento) = talvo_document_key(o.Numero)
      AND m.Documento COLLATE "C" = o.Numero AND m.DocumentoLin = o.Linea AND m.FechaActualizado IS NULL;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Documento, DocumentoLin, Producto, Almacen, Atributo1,
      Atributo2, Atributo3, UnidadMedida, NumeroSerie, FechaCaducidad, Unidades, Cantidad, PrecioNeto, Descripcion,
      Importe, Proyecto)
    SELECT n.Empresa, c.Fecha, 0, 4, n.Numero, n.Linea, n.Producto, n.Almacen, COALESCE(n.Atributo1, ''),
      COALESCE(n.Atributo2, ''), COALESCE(n.Atributo3, ''), COALESCE(n.UnidadMedida, ''),
      COALESCE(n.NumeroSerie, ''), n.FechaCaducidad, COALESCE(n.Unidades, 0), COALESCE(n.Cantidad, 0),
      COALESCE(n.PrecioNetoDL, 0), left(n.Descripcion, 100), COALESCE(n.ImporteDL, n.Importe, 0),
      NULLIF(c.Proyecto, '')
    FROM talvo_new_rows n LEFT JOIN AlbaranesComprasCab c ON c.Empresa = n.Empresa AND c.Numero = n.Numero
    WHERE n.Producto COLLATE "C" <> '' AND n.Almacen COLLATE "C" <> '';
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER AlbaranesComprasLin_Stock_ins AFTER INSERT ON AlbaranesComprasLin
REFERENCING NEW TABLE AS talvo_new_rows FOR EACH STATEMENT EXECUTE FUNCTION AlbaranesComprasLin_Movimientos()
GO
CREATE TRIGGER AlbaranesComprasLin_Stock_upd AFTER UPDATE ON AlbaranesComprasLin
REFERENCING OLD TABLE AS talvo_old_rows NEW TABLE AS talvo_new_rows FOR EACH STATEMENT
EXECUTE FUNCTION AlbaranesComprasLin_Movimientos()
GO
CREATE TRIGGER AlbaranesComprasLin_Stock_del AFTER DELETE ON AlbaranesComprasLin
REFERENCING OLD TABLE AS talvo_old_rows FOR EACH STATEMENT EXECUTE FUNCTION AlbaranesComprasLin_Movimientos()
GO

-- A delivery note's date or project change moves its lines' movements.
CREATE FUNCTION AlbaranesComprasCab_Movimientos() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Fecha IS DISTINCT FROM OLD.Fecha OR NEW.Proyecto IS DISTINCT FROM OLD.Proyecto THEN
    UPDATE Movimientos SET Fecha = NEW.Fecha, Proyecto = NULLIF(NEW.Proyecto, '')
    WHERE Empresa = NEW.Empresa AND Origen = 4 AND talvo_document_key(Documento) = talvo_document_key(NEW.Numero)
      AND Documento COLLATE "C" = NEW.Numero AND FechaActualizado IS NULL;
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER AlbaranesComprasCab_Movimientos AFTER UPDATE OF Fecha, Proyecto
ON AlbaranesComprasCab FOR EACH ROW EXECUTE FUNCTION AlbaranesComprasCab_Movimientos()
GO
