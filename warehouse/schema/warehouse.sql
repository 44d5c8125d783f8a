-- The rows of the warehouse system's inbound tables the program has taken
-- in: its kind (the table, "REF01" receptions, "SOF01" shipments), the
-- batch and the warehouse system's identity of the row. A row is recorded
-- in the same transaction that writes what it brought, so a batch handled
-- again after an error passes over what was already taken.

CREATE TABLE MecaluxFilasTratadas (
  Tipo varchar(10) COLLATE es_ci NOT NULL,
  Batch varchar(50) COLLATE es_ci NOT NULL,
  IdAlmacen integer NOT NULL,
  Fecha timestamp(3) NOT NULL,
  PRIMARY KEY (Tipo, Batch, IdAlmacen)
)
GO
