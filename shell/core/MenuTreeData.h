#pragma once

// The rows of the menu catalogue, kept apart from the code that reads them.
namespace talvo::menutree {

// The installation switch a row depends on.
enum class TMenuSwitch : unsigned char { None, IntegracionMecalux, AnalisisPlazos, VentasTiendas, VerticalTravia };

enum TMenuRowFlag : unsigned char {
    kRestricted = 1,
    kHidden = 2,
    kWorkshop = 4, // the workshop sub-area: caption set per company
    kShopChain = 8, // caption: the installation's shop-chain name
    // The program's own entry, added to the catalogue it was given (a window
    // that catalogue has no entry for); granted like any other.
    kProgramAddition = 16,
};

struct TMenuTreeRow {
    unsigned char level;
    const char *code; // UTF-8
    const char *caption; // UTF-8
    unsigned char flags;
    TMenuSwitch only;
};

extern const TMenuTreeRow kRows[];
extern const int kRowCount;

} // namespace talvo::menutree
