#pragma once
// The Friends screen: one supporter at a time, what the friend provides,
// and the friend's donations in a grid with their total under it.

#include "screens/people/personform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qf::gui {

class DataGrid;
class DbNavigator;
class FieldBinding;
class FindBox;
class FooterTotals;
class MaskedBox;

class TFormFriend : public TPersonForm {
    Q_OBJECT
public:
    explicit TFormFriend(TDataModuleQF& dm, QWidget* parent = nullptr);

    // The friend navigator's delete hook.
    void deleteFriend();
    // The program's pictures show the friend with the most donations.
    void prepareForPicture() override;

    QLineEdit* organization() const { return m_organization; }
    MaskedBox* phone() const { return m_person.homePhone; }
    QCheckBox* newsletter() const { return m_newsletter; }
    QPlainTextEdit* provides() const { return m_provides; }
    DataGrid* donationsGrid() const { return m_donations; }
    DbNavigator* friendNavigator() const { return m_friendNav; }
    DbNavigator* donationsNavigator() const { return m_donationsNav; }
    FooterTotals* totals() const { return m_totals; }

protected:
    void showActions() override;

private:
    void build();

    QLineEdit* m_organization = nullptr;
    QCheckBox* m_newsletter = nullptr;
    QPlainTextEdit* m_provides = nullptr;
    DataGrid* m_donations = nullptr;
    DbNavigator *m_friendNav = nullptr, *m_donationsNav = nullptr;
    FooterTotals* m_totals = nullptr;
};

} // namespace qf::gui
