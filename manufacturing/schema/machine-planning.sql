-- A new machine plan without a number (or not above 0) takes the company's
-- highest + 1 under a lock held to the end of the inserting transaction, so
-- two users saving new plans at once get consecutive numbers; the number is
-- left for the inserting session to read back.
CREATE TRIGGER ProduccionPlanificacionMaquinasCab_Numero BEFORE INSERT ON ProduccionPlanificacionMaquinasCab
  FOR EACH ROW EXECUTE FUNCTION talvo_next_number_per_company('Numero')
GO
COMMENT ON COLUMN ProduccionPlanificacionMaquinasCab.Numero IS 'talvo:filled'
GO
