#pragma once

#include <QString>

namespace talvo::test {

class TestDatabase;

// Builders of the rows the customer finders and listings read, so that
// their window tests hold no SQL of their own (customers: writeCustomer).

// Empties the customers and the projects of every company.
void clearCustomersAndProjects(TestDatabase &db);

// One project of Proyectos; a customer 0 is written as NULL.
struct FxProject {
    int company = 1;
    QString code = QStringLiteral("PR1");
    QString description = QStringLiteral("Proyecto de Pruebas");
    int customer = 0;
    QString name = {};
    int state = 0; // Estado: 0 offer, 1 active, 2 finished
};
// Writes the project, replacing a row of the same company and code.
void writeProject(TestDatabase &db, const FxProject &project);

// Forgets the views and values the windows stored, so that each starts with
// its standard view.
void forgetStoredViews(TestDatabase &db);

} // namespace talvo::test
