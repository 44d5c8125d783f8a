-- A new machine plan without a number (or below 1) takes the company's
-- highest + 1 under a lock per company held to the end of the inserting
-- transaction, so two users saving new plans at once get distinct numbers.
-- The row's number is left for the inserting session to read back
-- (talvo_filled_key; the column is marked 'talvo:filled').
CREATE FUNCTION ProduccionPlanificacionMaquinasCab_Numero() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Numero IS NULL OR NEW.Numero < 1 THEN
    PERFORM pg_advisory_xact_lock(hashtext('ProduccionPlanificacionMaquinasCab'), NEW.Empresa);
    SELECT coalesce(max(c.Numero), 0) + 1 INTO NEW.Numero
      FROM ProduccionPlanificacionMaquinasCab c WHERE c.Empresa = NEW.Empresa;
  END IF;
  PERFORM talvo_set_filled_key('ProduccionPlanificacionMaquinasCab', 'Numero', NEW.Numero::text);
  RETURN NEW;
END
$$
GO
CREATE TRIGGER ProduccionPlanificacionMaquinasCab_Numero BEFORE INSERT ON ProduccionPlanificacionMaquinasCab
  FOR EACH ROW EXECUTE FUNCTION ProduccionPlanificacionMaquinasCab_Numero()
GO
COMMENT ON COLUMN ProduccionPlanificacionMaquinasCab.Numero IS 'talvo:filled'
GO
