#pragma once

#include <QString>

// What the reference-table members add to the general-table family: the
// built-in rows of an empty table (withholding types, Incoterms, Intrastat,
// phytosanitary classes), the import command of countries, postal codes and
// BIC, the technical-sheet members with their sample fills, and the
// postal-code locate window.
namespace talvo {

class TkvGeneralTable;

// The import command's question.
QString ImportConfirmationText();

// Runs the import command of a countries, postal-codes or BIC window
// ("Acciones" > "Importar").
void RunReferenceFileImport(TkvGeneralTable &window);

// Registers the additions, the technical-sheet members, their lookups and
// TkvGN039B; the program calls it once at start.
void RegisterReferenceTableWindows();

} // namespace talvo
