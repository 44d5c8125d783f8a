-- The personnel tables: employees and their companion rows, work schedules
-- with their periods and days, the holiday calendar, time-clock terminals,
-- punches, the daily presence, the small tables (work centres, departments,
-- inactivity causes, absence reasons, categories and their overtime tariffs)
-- and the regions. Countries are the shared Paises table. An employee's
-- companion rows go with the employee (ON DELETE CASCADE), a schedule's
-- periods and days with the schedule.
CREATE TABLE RHEmpleados (
  Empresa smallint NOT NULL,
  Codigo integer NOT NULL,
  Nombre varchar(50) COLLATE es_ci,
  Apellido1 varchar(50) COLLATE es_ci,
  Apellido2 varchar(50) COLLATE es_ci,
  Alias varchar(60) COLLATE es_ci,
  Estatus smallint NOT NULL DEFAULT 0,
  NIF varchar(20) COLLATE es_ci,
  Cargo varchar(50) COLLATE es_ci,
  Categoria varchar(20) COLLATE es_ci,
  Direccion1 varchar(100) COLLATE es_ci,
  Direccion2 varchar(100) COLLATE es_ci,
  Poblacion varchar(60) COLLATE es_ci,
  CPostal varchar(10) COLLATE es_ci,
  Estado varchar(20) COLLATE es_ci,
  Pais varchar(5) COLLATE es_ci,
  Idioma varchar(5) COLLATE es_ci,
  Extension varchar(10) COLLATE es_ci,
  Telefono1 varchar(20) COLLATE es_ci,
  Telefono2 varchar(20) COLLATE es_ci,
  MovilEmpresa varchar(20) COLLATE es_ci,
  Fax varchar(20) COLLATE es_ci,
  EMail1 varchar(100) COLLATE es_ci,
  EMail2 varchar(100) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  MensajeAviso varchar(255) COLLATE es_ci,
  FechaAlta timestamp(3),
  FechaNacimiento timestamp(3),
  Sexo smallint,
  FechaContrato timestamp(3),
  FechaInactividad timestamp(3),
  CausaInactividad varchar(20) COLLATE es_ci,
  FechaBaja timestamp(3),
  Centro varchar(20) COLLATE es_ci,
  Departamento varchar(20) COLLATE es_ci,
  NumSS varchar(20) COLLATE es_ci,
  Horario varchar(20) COLLATE es_ci,
  ControlMarcajes smallint,
  TerminalID integer,
  TerminalContrasenya varchar(200) COLLATE es_ci,
  IBAN varchar(34) COLLATE es_ci,
  BIC varchar(11) COLLATE es_ci,
  FormaPago varchar(20) COLLATE es_ci,
  CodigoGestoria varchar(20) COLLATE es_ci,
  CodigoInterno varchar(30) COLLATE es_ci,
  Actualizado timestamp(3),
  Operador smallint,
  LibreClave1 varchar(30) COLLATE es_ci,
  LibreClave2 varchar(30) COLLATE es_ci,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE INDEX IX_RHEmpleados_TerminalID ON RHEmpleados (Empresa, TerminalID)
GO
CREATE TABLE RHEmpleadosIdentificacion (
  Empresa smallint NOT NULL,
  Empleado integer NOT NULL,
  Tipo smallint NOT NULL,
  Codigo smallint NOT NULL,
  Imagen bytea,
  Texto text COLLATE es_ci,
  Template varchar(4000) COLLATE es_ci,
  PRIMARY KEY (Empresa, Empleado, Tipo, Codigo),
  FOREIGN KEY (Empresa, Empleado) REFERENCES RHEmpleados (Empresa, Codigo) ON DELETE CASCADE
)
GO
CREATE TABLE RHEmpleadosImagen (
  Empresa smallint NOT NULL,
  Empleado integer NOT NULL,
  Imagen bytea,
  PRIMARY KEY (Empresa, Empleado),
  FOREIGN KEY (Empresa, Empleado) REFERENCES RHEmpleados (Empresa, Codigo) ON DELETE CASCADE
)
GO
CREATE TABLE RHEmpleadosNotas (
  Empresa smallint NOT NULL,
  Empleado integer NOT NULL,
  Notas text COLLATE es_ci,
  PRIMARY KEY (Empresa, Empleado),
  FOREIGN KEY (Empresa, Empleado) REFERENCES RHEmpleados (Empresa, Codigo) ON DELETE CASCADE
)
GO
CREATE TABLE RHEmpleadosVinculos (
  Empresa smallint NOT NULL,
  Empleado integer NOT NULL,
  Nombre varchar(60) COLLATE es_ci NOT NULL,
  Tipo smallint,
  Vinculo varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Empleado, Nombre),
  FOREIGN KEY (Empresa, Empleado) REFERENCES RHEmpleados (Empresa, Codigo) ON DELETE CASCADE
)
GO
CREATE TABLE RHEmpleadosConfidenciales (
  Empresa smallint NOT NULL,
  Empleado integer NOT NULL,
  NominaMensual numeric(19,4),
  ComplementoMensual numeric(19,4),
  PrecioHoraExtra numeric(19,4),
  PrecioHoraExtraNoLaboral numeric(19,4),
  PrecioHoraExtraLaboralFestivo numeric(19,4),
  PRIMARY KEY (Empresa, Empleado),
  FOREIGN KEY (Empresa, Empleado) REFERENCES RHEmpleados (Empresa, Codigo) ON DELETE CASCADE
)
GO
CREATE TABLE RHHorariosCab (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  MargenEntrada smallint,
  MargenPuntualidad smallint,
  CalcularHorasExtras smallint,
  MargenExtraCalculo smallint,
  MargenExtraCortesia smallint,
  MargenExtraTramos smallint,
  Comentario varchar(255) COLLATE es_ci,
  Creado timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  VerHorarios smallint,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE RHHorariosLin (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  DesdeFecha timestamp(3) NOT NULL,
  HastaFecha timestamp(3),
  Comentario varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo, DesdeFecha),
  FOREIGN KEY (Empresa, Codigo) REFERENCES RHHorariosCab (Empresa, Codigo) ON DELETE CASCADE
)
GO
CREATE TABLE RHHorariosLinDia (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  DesdeFecha timestamp(3) NOT NULL,
  Dia smallint NOT NULL,
  Tipo smallint NOT NULL DEFAULT 0,
  HoraEntrada1 varchar(4) COLLATE es_ci,
  HoraSalida1 varchar(4) COLLATE es_ci,
  HoraEntrada2 varchar(4) COLLATE es_ci,
  HoraSalida2 varchar(4) COLLATE es_ci,
  HoraEntrada3 varchar(4) COLLATE es_ci,
  HoraSalida3 varchar(4) COLLATE es_ci,
  TotalHoras numeric(19,4),
  PRIMARY KEY (Empresa, Codigo, DesdeFecha, Dia),
  FOREIGN KEY (Empresa, Codigo, DesdeFecha) REFERENCES RHHorariosLin (Empresa, Codigo, DesdeFecha)
    ON DELETE CASCADE ON UPDATE CASCADE
)
GO
CREATE TABLE RHCalendarioFiestas (
  Empresa smallint NOT NULL,
  Contador integer GENERATED BY DEFAULT AS IDENTITY,
  Fecha timestamp(3),
  Centro varchar(20) COLLATE es_ci,
  Descripcion varchar(60) COLLATE es_ci,
  Tipo smallint,
  PRIMARY KEY (Empresa, Contador)
)
GO
CREATE INDEX IX_RHCalendarioFiestas_Fecha ON RHCalendarioFiestas (Empresa, Fecha)
GO
CREATE TABLE RHTerminales (
  Empresa smallint NOT NULL,
  Codigo integer NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  Centro varchar(20) COLLATE es_ci,
  IP varchar(60) COLLATE es_ci,
  Contrasenya varchar(200) COLLATE es_ci,
  Activa smallint,
  Comentario varchar(255) COLLATE es_ci,
  Creado timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE RHMarcajes (
  Empresa smallint NOT NULL,
  Empleado integer NOT NULL,
  Fecha timestamp(3) NOT NULL,
  Hora varchar(4) COLLATE es_ci NOT NULL,
  Operacion smallint,
  Incidencia smallint,
  IDTerminal integer,
  IDUsuario integer,
  FechaJornada timestamp(3) NOT NULL,
  FechaTerminal timestamp(3),
  Modo smallint,
  Puntual smallint,
  Creado timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  Longitud double precision,
  Latitud double precision,
  IP varchar(60) COLLATE es_ci,
  Direccion varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Empleado, Fecha, Hora)
)
GO
CREATE INDEX IX_RHMarcajes_Jornada ON RHMarcajes (Empresa, Empleado, FechaJornada)
GO
CREATE TABLE RHPresencia (
  Empresa smallint NOT NULL,
  Empleado integer NOT NULL,
  Fecha timestamp(3) NOT NULL,
  HorarioAplicado varchar(20) COLLATE es_ci,
  Tipo smallint NOT NULL DEFAULT 0,
  HorasJornada numeric(19,4),
  HorasReales numeric(19,4),
  HorasExtras numeric(19,4),
  HorasAusencia numeric(19,4),
  MotivoAusencia varchar(20) COLLATE es_ci,
  FaltasPuntualidad smallint,
  Comentario varchar(255) COLLATE es_ci,
  Operador smallint,
  Creado timestamp(3),
  Actualizado timestamp(3),
  PRIMARY KEY (Empresa, Empleado, Fecha)
)
GO
CREATE TABLE RHCentros (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  HorarioTaller varchar(20) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE RHDepartamentos (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE RHCausasInactividad (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE RHMotivosAusencia (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  Tipo smallint,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE RHCategorias (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE RHCategoriasTarifas (
  Empresa smallint NOT NULL,
  Categoria varchar(20) COLLATE es_ci NOT NULL,
  TipoJornada smallint NOT NULL,
  PrecioHoraExtra numeric(19,4),
  PRIMARY KEY (Empresa, Categoria, TipoJornada)
)
GO
CREATE TABLE Estados (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
