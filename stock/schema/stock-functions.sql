-- Stored procedures of stock and product costs, called by the program with
-- EXEC (the dialect layer runs them as set-returning functions).
--
-- Kits may contain each other in a cycle (only a kit naming itself is
-- refused when it is edited), so every walk over ProductosConjuntos keeps the
-- path it came by and never steps onto a kit already on it.

-- Cost of a sale: the warehouse's average cost, else the product's last
-- cost, both as positive values; no row when the product has no stock row
-- in the warehouse.
CREATE FUNCTION GetCosteVenta(empresa integer, producto varchar, almacen varchar)
RETURNS TABLE (Coste numeric) LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY
    SELECT CASE WHEN coalesce(s.CosteMedio, 0) <> 0 THEN abs(s.CosteMedio)
                ELSE abs(coalesce(p.UltimoCoste, 0)) END::numeric
    FROM ProductosStocks s
    LEFT JOIN Productos p ON p.Empresa = s.Empresa AND p.Codigo = s.Producto
    WHERE s.Empresa = $1 AND s.Producto = $2 AND s.Almacen = $3;
END
$$
GO
-- Units of the product in one unit of measure.
CREATE FUNCTION GetProductoUnidadesPorMedida(empresa integer, producto varchar, unidadmedida varchar)
RETURNS TABLE (Cantidad numeric) LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY
    SELECT u.Cantidad::numeric FROM ProductosUnidadesMed u
    WHERE u.Empresa = $1 AND u.Producto = $2 AND u.UnidadMedida = $3;
END
$$
GO
-- Current cost of a kit: each component's quantity by its net cost, leaving
-- out the components marked not to count. A kit with no components gives 0.
CREATE FUNCTION GetCosteActualConjunto(empresa integer, conjunto varchar)
RETURNS TABLE (Coste numeric) LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY
    SELECT round(coalesce(sum(c.Cantidad::numeric * coalesce(p.CosteNeto, 0)), 0), 4)
    FROM ProductosConjuntos c
    JOIN Productos p ON p.Empresa = c.Empresa AND p.Codigo = c.Elemento
    WHERE c.Empresa = $1 AND c.Conjunto = $2 AND coalesce(c.NoIncluirEnCoste, 0) = 0
      AND c.Elemento IS NOT NULL;
END
$$
GO
-- The element (level 0) and every kit containing it, directly (level 1) or
-- through other kits; Cant is how many of the element one unit of the kit
-- holds along that path. A kit already on the path is not entered again.
CREATE FUNCTION ExpandirElemento(empresa integer, elemento varchar)
RETURNS TABLE (Nivel smallint, Conjunto varchar, Cant double precision) LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY
    WITH RECURSIVE arbol(nivel, conjunto, cant, camino) AS (
      SELECT 0, $2::varchar COLLATE es_ci, 1::double precision, ARRAY[$2::varchar COLLATE es_ci]
      UNION ALL
      SELECT a.nivel + 1, c.Conjunto::varchar, a.cant * coalesce(c.Cantidad, 0), a.camino || c.Conjunto::varchar
      FROM arbol a
      JOIN ProductosConjuntos c ON c.Empresa = $1 AND c.Elemento = a.conjunto
      WHERE NOT c.Conjunto = ANY (a.camino) AND a.nivel < 32000
    )
    SELECT a.nivel::smallint, a.conjunto, a.cant FROM arbol a;
END
$$
GO
-- Costs again every kit containing the element, innermost first, so that a
-- kit is costed after every kit within it that holds the element. Kits
-- containing each other in a cycle have no cost to settle: that is an error.
CREATE FUNCTION RecalcularCosteConjuntosDelElemento(empresa integer, elemento varchar)
RETURNS TABLE (Conjunto varchar) LANGUAGE plpgsql AS $$
DECLARE
  ciclo text;
  k record;
BEGIN
  WITH RECURSIVE arbol(nivel, conjunto, camino, repetido) AS (
    SELECT 0, $2::varchar COLLATE es_ci, ARRAY[$2::varchar COLLATE es_ci], false
    UNION ALL
    SELECT a.nivel + 1, c.Conjunto::varchar, a.camino || c.Conjunto::varchar, c.Conjunto = ANY (a.camino)
    FROM arbol a
    JOIN ProductosConjuntos c ON c.Empresa = $1 AND c.Elemento = a.conjunto
    WHERE NOT a.repetido
  )
  SELECT array_to_string(a.camino, ' > ') INTO ciclo FROM arbol a WHERE a.repetido LIMIT 1;
  IF ciclo IS NOT NULL THEN
    RAISE EXCEPTION 'No se puede recalcular el coste: los conjuntos se contienen en ciclo (%).', ciclo
      USING ERRCODE = 'P0001';
  END IF;
  FOR k IN
    WITH RECURSIVE arbol(nivel, conjunto, camino) AS (
      SELECT 0, $2::varchar COLLATE es_ci, ARRAY[$2::varchar COLLATE es_ci]
      UNION ALL
      SELECT a.nivel + 1, c.Conjunto::varchar, a.camino || c.Conjunto::varchar
      FROM arbol a
      JOIN ProductosConjuntos c ON c.Empresa = $1 AND c.Elemento = a.conjunto
      WHERE NOT c.Conjunto = ANY (a.camino)
    )
    SELECT a.conjunto, max(a.nivel) AS nivel FROM arbol a WHERE a.nivel > 0
    GROUP BY a.conjunto ORDER BY 2, 1
  LOOP
    UPDATE Productos p SET TCCosteEstandard = g.Coste
    FROM GetCosteActualConjunto($1, k.conjunto) g
    WHERE p.Empresa = $1 AND p.Codigo = k.conjunto;
    Conjunto := k.conjunto;
    RETURN NEXT;
  END LOOP;
END
$$
GO
