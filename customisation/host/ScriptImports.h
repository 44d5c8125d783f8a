#pragma once

namespace talvo::script {
class Environment;
}

// The import groups of the script host, declared in the order scripts see
// them: each declares its classes to the compiler and binds them for the VM
// through the same table.
namespace talvo::scripthost {

void ImportBase(script::Environment &env); // TPersistent, TComponent, TApplication
void ImportClasses(script::Environment &env); // strings, streams, collections, bits
void ImportData(script::Environment &env); // data sets, fields, parameters, data sources
void ImportTextFile(script::Environment &env); // TTextFile and its constants
void ImportAdo(script::Environment &env); // TADOConnection, TADOQuery
void ImportProcessParams(script::Environment &env); // TProcessParam, TProcessParamsCollection
void ImportSession(script::Environment &env); // TTALVO and its parts
void ImportRegistry(script::Environment &env); // TRegistry, INI files
void ImportDateTime(script::Environment &env); // the system's own date routine
void ImportHostRoutines(script::Environment &env); // ShowMessage, Confirm, pickers, mail, modules

} // namespace talvo::scripthost
