-- The per-customer summaries the customer explorer reads of areas built
-- later (the workshop's documents, the rental contracts and quotes, whose
-- tables are the rental area's: rental/schema/rental.sql).

-- The per-customer amounts of work orders, rental contracts and rental
-- quotes, made empty with their final columns: the work-order and rental
-- areas give them their definitions and sources with talvo_summary_attach,
-- as the stock summaries are given theirs.
SELECT talvo_summary_create('vistaot_clientes', ARRAY['empresa', 'vencliente', 'clase', 'estado'],
  'SELECT 0::smallint AS Empresa, 0::integer AS VenCliente, 0::smallint AS Clase, 0::smallint AS Estado,'
  ' 0::numeric AS Importe, 0::bigint AS NumMovi WHERE false',
  ARRAY[]::text[])
GO
SELECT talvo_summary_create('vistaalcontratosclientes', ARRAY['empresa', 'vencliente', 'estado'],
  'SELECT 0::smallint AS Empresa, 0::integer AS VenCliente, 0::smallint AS Estado, 0::numeric AS Importe,'
  ' 0::bigint AS NumMovi WHERE false',
  ARRAY[]::text[])
GO
SELECT talvo_summary_create('vistaalpresupuestosclientes', ARRAY['empresa', 'vencliente', 'estado'],
  'SELECT 0::smallint AS Empresa, 0::integer AS VenCliente, 0::smallint AS Estado, 0::numeric AS Importe,'
  ' 0::bigint AS NumMovi WHERE false',
  ARRAY[]::text[])
GO
