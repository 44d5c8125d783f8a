-- What rolling an invoice back reads and gives back. Runs after the
-- treasury tables; written so that a fragment declaring the same columns or
-- tables earlier leaves it a no-op.

-- Invoice columns the invoicing fills and a roll-back clears.
ALTER TABLE FacturasVentas
  ADD COLUMN IF NOT EXISTS TipoIRPF varchar(20) COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS GrupoIRPF smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS CalculoIRPF smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ImporteCobradoACuenta numeric(19,4),
  ADD COLUMN IF NOT EXISTS Comision numeric(19,4),
  ADD COLUMN IF NOT EXISTS ImporteAbonado numeric(19,4),
  ADD COLUMN IF NOT EXISTS MetodoFacturacion smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS CertificacionNum smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS CertificacionTexto varchar(100) COLLATE es_ci,
  ADD COLUMN IF NOT EXISTS AsientoEjercicio smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS AsientoNumero integer DEFAULT 0,
  ADD COLUMN IF NOT EXISTS FechaPrimeraImpr timestamp(3)
GO

-- A deleted invoice takes its delivery-note links with it: left behind they
-- would tie reopened notes to a number the counter may issue again.
CREATE OR REPLACE FUNCTION talvo_facturasventas_borrar_albaranes() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM FacturasVentasAlba WHERE Empresa = OLD.Empresa AND Numero = OLD.Numero;
  RETURN OLD;
END
$$
GO
CREATE TRIGGER facturasventas_borrar_albaranes AFTER DELETE ON FacturasVentas
  FOR EACH ROW EXECUTE FUNCTION talvo_facturasventas_borrar_albaranes()
GO

-- The documents a cash movement collected (the treasury area owns it).
CREATE TABLE IF NOT EXISTS CajasMovimientosDocumentos (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Linea integer NOT NULL,
  TipoMovimiento smallint DEFAULT 0,
  TipoDocumento smallint DEFAULT 0,
  Documento varchar(20) COLLATE es_ci,
  Efecto integer,
  PRIMARY KEY (Empresa, Numero, Linea)
)
GO
