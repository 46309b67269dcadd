#pragma once
// The Search screen: people of one of the four person tables found by the
// beginning of a name, organization, address, city or ZIP code as the
// user types. The row selected becomes the current person, so the screen
// of that kind of person opened next shows them.

#include "toolkit/childform.h"

class QButtonGroup;
class QLineEdit;

namespace qf::gui {

class DataGrid;
class DbNavigator;

class TFormSearch : public TChildForm {
    Q_OBJECT
public:
    enum Database { Applicants = 0, Contacts, Friends, Members };
    enum Field { FirstName = 0, LastName, Organization, Address, City, ZipCode };

    explicit TFormSearch(TDataModuleQF& dm, QWidget* parent = nullptr);

    // As clicking the choices: a table empties the search text and chooses
    // "Last Name"; a field empties the search text ("Organization" only
    // for contacts and friends).
    void chooseDatabase(int database);
    void chooseField(int field);
    int database() const { return m_database; }
    int field() const { return m_field; }
    // Runs the search for the text in the search box.
    void search();

    bool closeForm() override;
    void prepareForPicture() override;

    QButtonGroup* databaseGroup() const { return m_databaseGroup; }
    QButtonGroup* fieldGroup() const { return m_fieldGroup; }
    QLineEdit* searchBox() const { return m_edit; }
    DataGrid* grid() const { return m_grid; }
    DbNavigator* navigator() const { return m_nav; }

protected:
    void showActions() override;

private:
    void run(const QString& where, const QVariantList& binds, const QString& order);
    QString orderOf(int field) const;
    void rememberRow();
    void setChecked(QButtonGroup* group, int id);

    QButtonGroup *m_databaseGroup = nullptr, *m_fieldGroup = nullptr;
    QLineEdit* m_edit = nullptr;
    DataGrid* m_grid = nullptr;
    DbNavigator* m_nav = nullptr;
    int m_database = Members;
    int m_field = LastName;
    bool m_quiet = false; // choices and text set by the screen itself
};

} // namespace qf::gui
