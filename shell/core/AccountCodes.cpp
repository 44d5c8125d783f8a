#include "shell/core/AccountCodes.h"

#include "shell/core/CompanyParameters.h"

namespace talvo {

QString ExpandAccountCode(const QString &text)
{
    return ExpandAccountCode(text, kvRegistroEmpresaActiva().ContableSubcuentasLong);
}

QString ExpandAccountCode(const QString &text, int subaccountLength)
{
    const int length = qMax(0, subaccountLength);
    QString left;
    QString right;
    bool point = false;
    int taken = 0;
    for (const QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool firstPoint = c == u'.' && !point;
        if (!digit && !firstPoint)
            continue;
        if (taken == length + 1)
            break;
        ++taken;
        if (firstPoint)
            point = true;
        else if (point)
            right += c;
        else
            left += c;
    }
    if (taken == 0)
        return QString();
    if (!point)
        return left.left(length);
    const int zeros = length - int(left.size()) - int(right.size());
    if (zeros > 0)
        return left + QString(zeros, u'0') + right;
    return QString(left + right).left(length);
}

bool IsSubaccountCode(const QString &code)
{
    return code.size() == kvRegistroEmpresaActiva().ContableSubcuentasLong;
}

int CustomerSupplierCodeWidth()
{
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    return CustomerSupplierCodeWidth(company.ContableSubcuentasLong, company.ContableNivelesPC);
}

int CustomerSupplierCodeWidth(int subaccountLength, int levels)
{
    return subaccountLength - levels + 2;
}

QString FirstSupplierAccountGroup()
{
    return FirstSupplierAccountGroup(kvRegistroEmpresaActiva().ContableGruposProveedores);
}

QString FirstSupplierAccountGroup(const QString &groups)
{
    return groups.section(u';', 0, 0).trimmed();
}

} // namespace talvo
