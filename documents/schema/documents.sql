-- What the commercial documents of every area keep alike in the database.

-- The stock movements of a document's lines: the one trigger function of
-- every line table whose lines move stock (sales and purchase delivery
-- notes). Its trigger gives the movements' Tipo (0 entry, 1 exit), their
-- Origen and the line's amount they take ('Importe', or 'ImporteDL': the
-- amount in local currency, Importe while it has none); the line table's
-- talvo_line_header(line, empresa, numero) gives the date and project of a
-- line's header. A line moves its units and quantity with their sign (a
-- return moves negative units); lines without product or warehouse move
-- nothing. An update replaces the movements of the statement's lines that
-- no count has taken (FechaActualizado null), a delete removes them.
-- Set-based: a statement writing many lines writes their movements at once.
-- Its statements are planned once for each table it serves and kept: the
-- header is reached through the overload of the line table's row type,
-- which NEW carries (null in a statement trigger), never through a name
-- spliced into the statement.
CREATE FUNCTION talvo_line_movements() RETURNS trigger
LANGUAGE plpgsql SET work_mem = '64MB' AS $$
DECLARE
  line_tipo smallint := TG_ARGV[0]::smallint;
  line_origen smallint := TG_ARGV[1]::smallint;
  local_amount boolean := TG_ARGV[2] = 'ImporteDL';
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    DELETE FROM Movimientos m USING talvo_old_rows o
    WHERE m.Empresa = o.Empresa AND m.Origen = line_origen
      AND talvo_document_key(m.Documento) = talvo_document_key(o.Numero)
      AND m.Documento COLLATE "C" = o.Numero AND m.DocumentoLin = o.Linea AND m.FechaActualizado IS NULL;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Documento, DocumentoLin, Producto, Almacen, Atributo1,
      Atributo2, Atributo3, UnidadMedida, NumeroSerie, FechaCaducidad, Unidades, Cantidad, PrecioNeto, Descripcion,
      Importe, Proyecto)
    SELECT n.Empresa, h.Fecha, line_tipo, line_origen, n.Numero, n.Linea, n.Producto, n.Almacen,
      COALESCE(n.Atributo1, ''), COALESCE(n.Atributo2, ''), COALESCE(n.Atributo3, ''), COALESCE(n.UnidadMedida, ''),
      COALESCE(n.NumeroSerie, ''), n.FechaCaducidad, COALESCE(n.Unidades, 0), COALESCE(n.Cantidad, 0),
      COALESCE(n.PrecioNetoDL, 0), left(n.Descripcion, 100),
      COALESCE(CASE WHEN local_amount THEN n.ImporteDL END, n.Importe, 0), NULLIF(h.Proyecto, '')
    FROM talvo_new_rows n LEFT JOIN LATERAL talvo_line_header(NEW, n.Empresa, n.Numero) h ON true
    WHERE n.Producto COLLATE "C" <> '' AND n.Almacen COLLATE "C" <> '';
  END IF;
  RETURN NULL;
END
$$
GO
-- The header's side, for the same lines (its trigger gives their Origen): a
-- header's date or project change moves its lines' movements (a header
-- written after its lines gives them its date and project); its delete
-- removes them.
CREATE FUNCTION talvo_header_movements() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  line_origen smallint := TG_ARGV[0]::smallint;
BEGIN
  IF TG_OP = 'DELETE' THEN
    DELETE FROM Movimientos
    WHERE Empresa = OLD.Empresa AND Origen = line_origen
      AND talvo_document_key(Documento) = talvo_document_key(OLD.Numero) AND Documento COLLATE "C" = OLD.Numero;
  ELSIF TG_OP = 'INSERT' OR NEW.Fecha IS DISTINCT FROM OLD.Fecha OR NEW.Proyecto IS DISTINCT FROM OLD.Proyecto THEN
    UPDATE Movimientos SET Fecha = NEW.Fecha, Proyecto = NULLIF(NEW.Proyecto, '')
    WHERE Empresa = NEW.Empresa AND Origen = line_origen
      AND talvo_document_key(Documento) = talvo_document_key(NEW.Numero) AND Documento COLLATE "C" = NEW.Numero
      AND FechaActualizado IS NULL;
  END IF;
  RETURN NULL;
END
$$
GO
-- Makes the two functions keep the stock movements of line table p_lines,
-- whose header table is p_header (keyed, as the lines, by Empresa and
-- Numero): the line table's talvo_line_header, its triggers
-- <lines>_Stock_ins, _upd and _del (named to sort after the summaries'
-- triggers of the table, which lock the headers first, so a header's date
-- written by another session at the same time reaches the movements either
-- way) and the header's trigger <header>_Movimientos.
CREATE FUNCTION talvo_line_movements_attach(p_lines text, p_header text, p_tipo integer, p_origen integer,
  p_amount text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  lines text := lower(p_lines);
  args text := format('%L, %L, %L', p_tipo, p_origen, p_amount);
BEGIN
  EXECUTE format('CREATE FUNCTION talvo_line_header(p_line %I, p_empresa smallint, p_numero varchar)'
    ' RETURNS TABLE (Fecha timestamp, Proyecto varchar) LANGUAGE sql STABLE AS'
    ' $f$ SELECT c.Fecha, c.Proyecto FROM %I c WHERE c.Empresa = p_empresa AND c.Numero = p_numero $f$',
    lines, lower(p_header));
  EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I REFERENCING NEW TABLE AS talvo_new_rows'
    ' FOR EACH STATEMENT EXECUTE FUNCTION talvo_line_movements(%s)', lines || '_stock_ins', lines, args);
  EXECUTE format('CREATE TRIGGER %I AFTER UPDATE ON %I REFERENCING OLD TABLE AS talvo_old_rows'
    ' NEW TABLE AS talvo_new_rows FOR EACH STATEMENT EXECUTE FUNCTION talvo_line_movements(%s)',
    lines || '_stock_upd', lines, args);
  EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON %I REFERENCING OLD TABLE AS talvo_old_rows'
    ' FOR EACH STATEMENT EXECUTE FUNCTION talvo_line_movements(%s)', lines || '_stock_del', lines, args);
  EXECUTE format('CREATE TRIGGER %I AFTER INSERT OR UPDATE OF Fecha, Proyecto OR DELETE ON %I'
    ' FOR EACH ROW EXECUTE FUNCTION talvo_header_movements(%L)', lower(p_header) || '_movimientos',
    lower(p_header), p_origen);
END
$$
GO
