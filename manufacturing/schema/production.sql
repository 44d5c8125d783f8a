-- Production orders: the header, the order's copy of its kit, the consumption
-- and output lines, the pallets of an output line, the incidence notes and
-- the hours worked. Every dependant goes with its header (ON DELETE
-- CASCADE): a deleted order leaves nothing behind for the next order that
-- takes its number, simulated orders included.
CREATE TABLE OrdenesProduccionCab (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Tipo smallint NOT NULL DEFAULT 0,
  Serie smallint,
  Fecha timestamp(3),
  Hora smallint,
  FechaFinalizacionPrevista timestamp(3),
  CodConjunto varchar(30) COLLATE es_ci,
  DescripcionConjunto varchar(100) COLLATE es_ci,
  AlmacenProduccion varchar(20) COLLATE es_ci,
  Atributo1 varchar(20) COLLATE es_ci,
  Atributo2 varchar(20) COLLATE es_ci,
  Atributo3 varchar(20) COLLATE es_ci,
  Atributo4 varchar(20) COLLATE es_ci,
  UnidadMedida varchar(20) COLLATE es_ci,
  Lote varchar(30) COLLATE es_ci,
  FechaCaducidad timestamp(3),
  Unidades numeric(19,4),
  Cantidad numeric(19,4),
  Precio numeric(19,4),
  Importe numeric(19,4),
  Centro varchar(20) COLLATE es_ci,
  Estado smallint NOT NULL DEFAULT 0,
  TipoDocumento smallint,
  Documento varchar(20) COLLATE es_ci,
  Cliente integer,
  Descripcion varchar(100) COLLATE es_ci,
  Proyecto varchar(20) COLLATE es_ci,
  TipoTareaMarcaje varchar(20) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  AccesoRestringido smallint,
  ValidadoPor smallint,
  ValidadoFecha timestamp(3),
  ValidadoProcesoPor smallint,
  ValidadoProcesoFecha timestamp(3),
  Bloqueada smallint,
  FechaBloqueada timestamp(3),
  MotivoBloqueada varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreClave1 varchar(30) COLLATE es_ci,
  LibreClave2 varchar(30) COLLATE es_ci,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreTexto3 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreFecha2 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Numero)
)
GO
CREATE INDEX IX_OrdenesProduccionCab_Conjunto ON OrdenesProduccionCab (Empresa, CodConjunto)
GO
CREATE INDEX IX_OrdenesProduccionCab_Fecha ON OrdenesProduccionCab (Empresa, Fecha)
GO

CREATE TABLE OrdenesProduccionCabComponentes (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  LineaComponente integer NOT NULL,
  Producto varchar(30) COLLATE es_ci,
  Descripcion varchar(100) COLLATE es_ci,
  Atributo1 varchar(20) COLLATE es_ci,
  Atributo2 varchar(20) COLLATE es_ci,
  Atributo3 varchar(20) COLLATE es_ci,
  Atributo4 varchar(20) COLLATE es_ci,
  UnidadMedida varchar(20) COLLATE es_ci,
  Cantidad double precision,
  AccesoRestringido smallint,
  Imprimir smallint,
  Explosionar smallint,
  MinutosParaProceso double precision,
  NoIncluirEnCoste smallint,
  Comentario varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Numero, LineaComponente),
  FOREIGN KEY (Empresa, Numero) REFERENCES OrdenesProduccionCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE TABLE OrdenesProduccionCon (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Fecha timestamp(3),
  Producto varchar(30) COLLATE es_ci,
  Descripcion varchar(100) COLLATE es_ci,
  Atributo1 varchar(20) COLLATE es_ci,
  Atributo2 varchar(20) COLLATE es_ci,
  Atributo3 varchar(20) COLLATE es_ci,
  Atributo4 varchar(20) COLLATE es_ci,
  UnidadMedida varchar(20) COLLATE es_ci,
  TipoProducto varchar(20) COLLATE es_ci,
  NumeroSerie varchar(30) COLLATE es_ci,
  FechaCaducidad timestamp(3),
  CantNecesaria numeric(19,4),
  CantConsumida numeric(19,4),
  EnvasesNecesarios double precision,
  EnvasesConsumidos double precision,
  CantPorEnvase double precision,
  Precio numeric(19,4),
  Importe numeric(19,4),
  Almacen varchar(20) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  Nivel smallint,
  EsConjunto varchar(1) COLLATE es_ci,
  AccesoRestringido smallint,
  Imprimir smallint,
  Explosionar smallint,
  NoIncluirEnCoste smallint,
  MinutosParaProceso double precision,
  FechaInicioProceso timestamp(3),
  FechaRealProceso timestamp(3),
  CantProceso numeric(19,4),
  CantProcesada numeric(19,4),
  NumeroTraspaso varchar(20) COLLATE es_ci,
  FechaActualizado timestamp(3),
  Operador smallint,
  DimVariantes smallint,
  PRIMARY KEY (Empresa, Numero, Linea),
  FOREIGN KEY (Empresa, Numero) REFERENCES OrdenesProduccionCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
)
GO
CREATE INDEX IX_OrdenesProduccionCon_Producto ON OrdenesProduccionCon (Empresa, Producto, Almacen)
GO

CREATE TABLE OrdenesProduccionEnt (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Fecha timestamp(3),
  Almacen varchar(20) COLLATE es_ci,
  Producto varchar(30) COLLATE es_ci,
  Descripcion varchar(100) COLLATE es_ci,
  Atributo1 varchar(20) COLLATE es_ci,
  Atributo2 varchar(20) COLLATE es_ci,
  Atributo3 varchar(20) COLLATE es_ci,
  Atributo4 varchar(20) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  UnidadMedida varchar(20) COLLATE es_ci,
  CantPorUnidadMedida numeric(19,4),
  NumeroSerie varchar(30) COLLATE es_ci,
  FechaCaducidad timestamp(3),
  UnidadesNecesarias numeric(19,4),
  Unidades numeric(19,4),
  UnidadesRechazo numeric(19,4),
  CantidadNecesaria numeric(19,4),
  Cantidad numeric(19,4),
  CantidadRechazo numeric(19,4),
  Envases double precision,
  EnvasesNecesarios double precision,
  EnvasesRechazados double precision,
  CantPorEnvase double precision,
  Precio numeric(19,4),
  Importe numeric(19,4),
  FechaActualizado timestamp(3),
  PdteVerificar smallint,
  Operador smallint,
  FechaInicio timestamp(3),
  FechaFin timestamp(3),
  Horas double precision,
  PorcRechazo double precision,
  PorcToleranciaMin double precision,
  PorcToleranciaMax double precision,
  ResultadoRechazo smallint,
  NumeroTraspaso varchar(20) COLLATE es_ci,
  PRIMARY KEY (Empresa, Numero, Linea),
  FOREIGN KEY (Empresa, Numero) REFERENCES OrdenesProduccionCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
)
GO
CREATE INDEX IX_OrdenesProduccionEnt_Producto ON OrdenesProduccionEnt (Empresa, Producto, Almacen)
GO

CREATE TABLE OrdenesProduccionPalets (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  NumeroOrden smallint NOT NULL,
  SSCC varchar(20) COLLATE es_ci,
  TipoPalet varchar(20) COLLATE es_ci,
  Estado smallint,
  UnidadMedidaVenta varchar(20) COLLATE es_ci,
  EAN14 varchar(20) COLLATE es_ci,
  CantPorPalet smallint,
  UnidadesPorUnidadMedida numeric(19,4),
  Ubicacion varchar(30) COLLATE es_ci,
  FechaInicioFabricacion timestamp(3),
  FechaFinFabricacion timestamp(3),
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaModificado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Numero, Linea, NumeroOrden),
  FOREIGN KEY (Empresa, Numero, Linea) REFERENCES OrdenesProduccionEnt (Empresa, Numero, Linea)
    ON DELETE CASCADE ON UPDATE CASCADE
)
GO
CREATE INDEX IX_OrdenesProduccionPalets_SSCC ON OrdenesProduccionPalets (Empresa, SSCC)
GO

CREATE TABLE OrdenesProduccionIncidencias (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Fecha timestamp(3) NOT NULL,
  Incidencia varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Numero, Fecha),
  FOREIGN KEY (Empresa, Numero) REFERENCES OrdenesProduccionCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

-- Emptied for an order by its state changes; nothing writes it.
CREATE TABLE OrdenesProduccionExp (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, Numero, Linea),
  FOREIGN KEY (Empresa, Numero) REFERENCES OrdenesProduccionCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE TABLE OrdenesProduccionSecciones (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE OrdenesProduccionHoras (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Contador integer NOT NULL,
  Fecha timestamp(3),
  Seccion varchar(20) COLLATE es_ci,
  HoraInicio integer,
  HoraFin integer,
  TotalHoras double precision,
  NumeroOperarios double precision,
  NombreOperarios varchar(100) COLLATE es_ci,
  PRIMARY KEY (Empresa, Numero, Contador),
  FOREIGN KEY (Empresa, Numero) REFERENCES OrdenesProduccionCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
)
GO
-- The running number of an order's hours, under a lock per order so that two
-- users adding hours to one order at once get distinct numbers. The row's
-- number is left for the inserting session to read back (talvo_filled_key;
-- the column is marked 'talvo:filled').
CREATE FUNCTION OrdenesProduccionHoras_Contador() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Contador IS NULL OR NEW.Contador = 0 THEN
    PERFORM pg_advisory_xact_lock(hashtext('OrdenesProduccionHoras'), hashtext(NEW.Empresa::text || '|' || lower(NEW.Numero)));
    SELECT coalesce(max(h.Contador), 0) + 1 INTO NEW.Contador
      FROM OrdenesProduccionHoras h WHERE h.Empresa = NEW.Empresa AND h.Numero = NEW.Numero;
  END IF;
  PERFORM talvo_set_filled_key('OrdenesProduccionHoras', 'Contador', NEW.Contador::text);
  RETURN NEW;
END
$$
GO
CREATE TRIGGER OrdenesProduccionHoras_Contador BEFORE INSERT ON OrdenesProduccionHoras
  FOR EACH ROW EXECUTE FUNCTION OrdenesProduccionHoras_Contador()
GO
COMMENT ON COLUMN OrdenesProduccionHoras.Contador IS 'talvo:filled'
GO

-- Machine planning: machines, operations, incidence types, and the plans
-- (a header per plan and machine, its lines, each line's incidences).
-- Durations are fractions of a day.
CREATE TABLE ProduccionMaquinas (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Centro varchar(20) COLLATE es_ci,
  Estatus smallint,
  UnidadesHora double precision,
  MargenTiempo double precision,
  CosteHora double precision,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE ProduccionOperaciones (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  OperacionExterna smallint,
  TiempoPreparacion double precision,
  TiempoFabricacion double precision,
  ResetTiempoAcumulado smallint,
  TiempoOpExterna double precision,
  UnidadesHora double precision,
  UnidadesPorOperacion double precision,
  CosteHoraManoObra double precision,
  CosteHoraMaquina double precision,
  CosteManoObra double precision,
  CosteMaquina double precision,
  CosteOpExterna double precision,
  PorcDedicacionOperario smallint,
  CodProveedor integer,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 double precision,
  LibreNumerico2 double precision,
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE ProduccionIncidencias (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  Estatus smallint,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE ProduccionPlanificacionMaquinasCab (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Centro varchar(20) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  Titulo varchar(100) COLLATE es_ci,
  Estado smallint,
  CodMaquina varchar(20) COLLATE es_ci,
  DescripcionMaquina varchar(100) COLLATE es_ci,
  UnidadesHora double precision,
  MargenTiempo double precision,
  DiasAPlanificar smallint,
  FechaInicio timestamp(3),
  FechaFin timestamp(3),
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreTexto3 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreFecha2 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Numero)
)
GO

CREATE TABLE ProduccionPlanificacionMaquinasLin (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Linea integer NOT NULL,
  TipoLinea smallint,
  Codigo varchar(30) COLLATE es_ci,
  CodProducto varchar(30) COLLATE es_ci,
  Descripcion varchar(100) COLLATE es_ci,
  Cant double precision,
  TiempoPrevisto double precision,
  FechaOP timestamp(3),
  FechaInicio timestamp(3),
  FechaFinPrevista timestamp(3),
  FechaFinReal timestamp(3),
  NumeroIncidencias integer,
  TiempoIncidencias double precision,
  MargenTiempo double precision,
  TiempoReal double precision,
  TiempoAcumulado double precision,
  ResetTiempoAcumulado smallint,
  Comentario varchar(255) COLLATE es_ci,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreTexto3 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreFecha2 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Numero, Linea),
  FOREIGN KEY (Empresa, Numero) REFERENCES ProduccionPlanificacionMaquinasCab (Empresa, Numero)
    ON DELETE CASCADE ON UPDATE CASCADE
)
GO
CREATE INDEX IX_ProduccionPlanificacionMaquinasLin_Codigo ON ProduccionPlanificacionMaquinasLin (Empresa, TipoLinea, Codigo)
GO

CREATE TABLE ProduccionPlanificacionMaquinasLinIncidencias (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Linea integer NOT NULL,
  NumIncidencia integer NOT NULL,
  CodIncidencia varchar(20) COLLATE es_ci,
  Descripcion varchar(100) COLLATE es_ci,
  FechaInicio timestamp(3),
  TiempoPrevisto double precision,
  FechaFinPrevista timestamp(3),
  FechaFinReal timestamp(3),
  TiempoReal double precision,
  Comentario varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Numero, Linea, NumIncidencia),
  FOREIGN KEY (Empresa, Numero, Linea) REFERENCES ProduccionPlanificacionMaquinasLin (Empresa, Numero, Linea)
    ON DELETE CASCADE ON UPDATE CASCADE
)
GO

-- The order lines' stock movements, origin 3 "Producción", Documento the
-- order's number and DocumentoLin the line's: a consumption line with a
-- consumed quantity is an exit (Tipo 1) of it, an output line with a
-- produced quantity an entry (Tipo 0) of its units and quantity; rejected
-- quantities are no stock. Both carry the line's date, warehouse, batch,
-- expiry, price (PrecioNeto) and amount. The output line 100000 and a tenth
-- consumption line share a number, so each table clears only its own kind of
-- movement. The header moves nothing itself: its state changes leave the
-- stock as the lines say, and its delete takes its lines (cascade) and with
-- them their movements.
CREATE FUNCTION OrdenesProduccionCon_Movimientos() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  -- The shop floor rewrites its lines for every mark and count: a change
  -- that leaves the movement as it was (compared as exact text) moves nothing.
  IF TG_OP = 'UPDATE' AND ROW(OLD.Empresa, OLD.Numero, OLD.Linea, OLD.Fecha, OLD.Producto, OLD.Descripcion,
      OLD.Almacen, OLD.Atributo1, OLD.Atributo2, OLD.Atributo3, OLD.UnidadMedida, OLD.NumeroSerie,
      OLD.FechaCaducidad, OLD.CantConsumida, OLD.Precio, OLD.Importe)::text
    = ROW(NEW.Empresa, NEW.Numero, NEW.Linea, NEW.Fecha, NEW.Producto, NEW.Descripcion, NEW.Almacen,
      NEW.Atributo1, NEW.Atributo2, NEW.Atributo3, NEW.UnidadMedida, NEW.NumeroSerie, NEW.FechaCaducidad,
      NEW.CantConsumida, NEW.Precio, NEW.Importe)::text THEN
    RETURN NULL;
  END IF;
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    PERFORM talvo_stock_line_clear(OLD.Empresa, 3::smallint, OLD.Numero, OLD.Linea, NULL, 1::smallint);
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') AND COALESCE(NEW.CantConsumida, 0) <> 0 THEN
    PERFORM talvo_stock_line_move(NEW.Empresa, 3::smallint, NEW.Numero, NEW.Linea, NULL, NEW.Fecha, 1::smallint,
      NEW.Producto, NEW.Almacen, NEW.Atributo1, NEW.Atributo2, NEW.Atributo3, NEW.UnidadMedida, NEW.NumeroSerie,
      NEW.FechaCaducidad, NEW.CantConsumida, NEW.CantConsumida, NEW.Precio, NEW.Descripcion, NEW.Importe, NULL);
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER OrdenesProduccionCon_Movimientos AFTER INSERT OR UPDATE OR DELETE ON OrdenesProduccionCon
  FOR EACH ROW EXECUTE FUNCTION OrdenesProduccionCon_Movimientos()
GO
CREATE FUNCTION OrdenesProduccionEnt_Movimientos() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND ROW(OLD.Empresa, OLD.Numero, OLD.Linea, OLD.Fecha, OLD.Producto, OLD.Descripcion,
      OLD.Almacen, OLD.Atributo1, OLD.Atributo2, OLD.Atributo3, OLD.UnidadMedida, OLD.NumeroSerie,
      OLD.FechaCaducidad, OLD.Unidades, OLD.Cantidad, OLD.Precio, OLD.Importe)::text
    = ROW(NEW.Empresa, NEW.Numero, NEW.Linea, NEW.Fecha, NEW.Producto, NEW.Descripcion, NEW.Almacen,
      NEW.Atributo1, NEW.Atributo2, NEW.Atributo3, NEW.UnidadMedida, NEW.NumeroSerie, NEW.FechaCaducidad,
      NEW.Unidades, NEW.Cantidad, NEW.Precio, NEW.Importe)::text THEN
    RETURN NULL;
  END IF;
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    PERFORM talvo_stock_line_clear(OLD.Empresa, 3::smallint, OLD.Numero, OLD.Linea, NULL, 0::smallint);
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') AND COALESCE(NEW.Cantidad, 0) <> 0 THEN
    PERFORM talvo_stock_line_move(NEW.Empresa, 3::smallint, NEW.Numero, NEW.Linea, NULL, NEW.Fecha, 0::smallint,
      NEW.Producto, NEW.Almacen, NEW.Atributo1, NEW.Atributo2, NEW.Atributo3, NEW.UnidadMedida, NEW.NumeroSerie,
      NEW.FechaCaducidad, NEW.Unidades, NEW.Cantidad, NEW.Precio, NEW.Descripcion, NEW.Importe, NULL);
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER OrdenesProduccionEnt_Movimientos AFTER INSERT OR UPDATE OR DELETE ON OrdenesProduccionEnt
  FOR EACH ROW EXECUTE FUNCTION OrdenesProduccionEnt_Movimientos()
GO

-- The stock screens' summaries of the order lines (made empty in
-- stock-summaries.sql), quantities without a value counted as 0: the output
-- and the consumption of every order per company, order and warehouse, and
-- those of launched orders (header Estado 1) per company, product and
-- warehouse; a header among the sources moves its lines' groups when its
-- state changes.
-- A header's delete takes its consumption and output lines first, while it
-- still stands: the launched orders' summaries find the groups of the lines
-- through their header, which a cascade would have removed already.
CREATE FUNCTION OrdenesProduccionCab_BorrarLineas() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM OrdenesProduccionCon WHERE Empresa = OLD.Empresa AND Numero = OLD.Numero;
  DELETE FROM OrdenesProduccionEnt WHERE Empresa = OLD.Empresa AND Numero = OLD.Numero;
  RETURN OLD;
END
$$
GO
CREATE TRIGGER OrdenesProduccionCab_BorrarLineas BEFORE DELETE ON OrdenesProduccionCab
  FOR EACH ROW EXECUTE FUNCTION OrdenesProduccionCab_BorrarLineas()
GO
SELECT talvo_summary_attach('vistaordenesproduccionent',
  'SELECT l.Empresa, l.Numero, l.Almacen, SUM(COALESCE(l.Unidades, 0)) AS UnidadesProducidas,'
  ' SUM(COALESCE(l.UnidadesRechazo, 0)) AS UnidadesRechazo, SUM(COALESCE(l.Cantidad, 0)) AS CantProducida,'
  ' SUM(COALESCE(l.CantidadRechazo, 0)) AS CantRechazo, COUNT(*) AS NumMovi FROM OrdenesProduccionEnt l'
  ' GROUP BY l.Empresa, l.Numero, l.Almacen',
  ARRAY['ordenesproduccionent'])
GO
SELECT talvo_summary_attach('vistaordenesproduccioncon',
  'SELECT l.Empresa, l.Numero, l.Almacen, SUM(COALESCE(l.CantNecesaria, 0)) AS CantNecesaria,'
  ' SUM(COALESCE(l.CantConsumida, 0)) AS CantConsumida, COUNT(*) AS NumMovi FROM OrdenesProduccionCon l'
  ' GROUP BY l.Empresa, l.Numero, l.Almacen',
  ARRAY['ordenesproduccioncon'])
GO
SELECT talvo_summary_attach('vistaproductosoplanzadasentrada',
  'SELECT l.Empresa, l.Producto, l.Almacen, SUM(COALESCE(l.CantidadNecesaria, 0)) AS CantNecesaria,'
  ' SUM(COALESCE(l.Cantidad, 0)) AS CantProducida, SUM(COALESCE(l.CantidadRechazo, 0)) AS CantRechazo,'
  ' COUNT(*) AS NumMovi FROM OrdenesProduccionEnt l'
  ' JOIN OrdenesProduccionCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero WHERE c.Estado = 1'
  ' GROUP BY l.Empresa, l.Producto, l.Almacen',
  ARRAY['ordenesproduccionent', 'ordenesproduccioncab'])
GO
SELECT talvo_summary_attach('vistaproductosoplanzadasconsumo',
  'SELECT l.Empresa, l.Producto, l.Almacen, SUM(COALESCE(l.CantNecesaria, 0)) AS CantNecesaria,'
  ' SUM(COALESCE(l.CantConsumida, 0)) AS CantConsumida, COUNT(*) AS NumMovi FROM OrdenesProduccionCon l'
  ' JOIN OrdenesProduccionCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero WHERE c.Estado = 1'
  ' GROUP BY l.Empresa, l.Producto, l.Almacen',
  ARRAY['ordenesproduccioncon', 'ordenesproduccioncab'])
GO
