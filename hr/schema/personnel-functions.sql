-- Set-returning functions of personnel, read by the reports in FROM.

-- Every day from `desde` to `hasta` (both included, at midnight) for the
-- company: the calendar the punch-incidents report joins its employees to.
-- A period ending before it starts gives no day.
CREATE FUNCTION CALENDARIO(empresa integer, desde timestamp, hasta timestamp)
RETURNS TABLE (Empresa smallint, FechaCalendario timestamp(3)) LANGUAGE sql IMMUTABLE AS $$
  SELECT $1::smallint, d::timestamp(3)
  FROM generate_series(date_trunc('day', $2), date_trunc('day', $3), interval '1 day') AS d
$$
GO
