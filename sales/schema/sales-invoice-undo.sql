-- What rolling an invoice back reads and gives back. Runs after the
-- treasury tables.

-- The date an invoice was first printed.
ALTER TABLE FacturasVentas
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
