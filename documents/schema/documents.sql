-- What the commercial documents of every area keep alike in the database.

-- The stock movements of a document's lines: the one trigger function of
-- every line table whose lines move stock (sales and purchase delivery
-- notes). Its trigger gives the movements' Tipo (0 entry, 1 exit), their
-- Origen and the line's amount they take ('Importe', or 'ImporteDL': the
-- amount in local currency, Importe while it has none); the line table's
-- talvo_line_header(line, empresa, numero) gives the date and project of a
-- line's header.
-- A line moves its units and quantity with their sign (a return moves
-- negative units); lines without product or warehouse move nothing. An
-- update replaces the movements of the statement's lines that no count has
-- taken (FechaActualizado null), a delete removes them. Set-based: a
-- statement writing many lines writes their movements at once. Its
-- statements are planned once for each table it serves and kept: the header
-- is reached through the overload of the line table's row type, which NEW
-- carries (null in a statement trigger), never through a name spliced into
-- the statement.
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
-- Makes talvo_line_movements keep the stock movements of line table
-- p_table: its triggers <table>_Stock_ins, _upd and _del, named to sort after
-- the summaries' triggers of the table, which lock the headers first. The
-- table declares talvo_line_header for its row type beforehand.
CREATE FUNCTION talvo_line_movements_attach(p_table text, p_tipo integer, p_origen integer, p_amount text)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  args text := format('%L, %L, %L', p_tipo, p_origen, p_amount);
BEGIN
  EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I REFERENCING NEW TABLE AS talvo_new_rows'
    ' FOR EACH STATEMENT EXECUTE FUNCTION talvo_line_movements(%s)', lower(p_table || '_Stock_ins'), lower(p_table), args);
  EXECUTE format('CREATE TRIGGER %I AFTER UPDATE ON %I REFERENCING OLD TABLE AS talvo_old_rows'
    ' NEW TABLE AS talvo_new_rows FOR EACH STATEMENT EXECUTE FUNCTION talvo_line_movements(%s)',
    lower(p_table || '_Stock_upd'), lower(p_table), args);
  EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON %I REFERENCING OLD TABLE AS talvo_old_rows'
    ' FOR EACH STATEMENT EXECUTE FUNCTION talvo_line_movements(%s)', lower(p_table || '_Stock_del'), lower(p_table), args);
END
$$
GO
