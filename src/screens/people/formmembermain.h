#pragma once
// The Members screen: one member at a time as a form, the member's interest
// levels in a grid beside it, the evaluated status read-only. Members are
// not added here (no Insert); they come from applicants, transfer files and
// the import.

#include "screens/people/personform.h"
#include "status/forecast.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qf::gui {

class DataGrid;
class DateBox;
class DbNavigator;
class FieldBinding;
class FindBox;
class StandingWhyWindow;
class ReminderWindow;

class TFormMemberMain : public TPersonForm {
    Q_OBJECT
public:
    explicit TFormMemberMain(TDataModuleQF& dm, QWidget* parent = nullptr);

    // Gives the current member one interest-level row per interest, all
    // without a level (no confirmation).
    void ButtonResetInterestsClick();
    // The member navigator's delete hook.
    void deleteMember();
    // Writes the shown member's two transfer files into a folder the user
    // picks and marks the member as having left (formmembertransfer.cpp).
    void ButtonTransferClick();
    // Opens (or refreshes) the window explaining the shown member's
    // standing (formmemberwhy.cpp).
    void ButtonWhyClick();
    // Previews the forecast report: the members at risk within 90 days
    // (formmemberwhy.cpp).
    void ButtonForecastClick();
    // Opens the window of reminders to the members at risk within 90 days
    // (formmemberreminders.cpp).
    void ButtonRemindersClick();
    // The forecast of the stored rows within 90 days, a member being edited
    // written first; nothing when that write or the forecast fails (the
    // user has been told).
    std::optional<status::Forecast> forecastOfStoredRows();
    // Picks the folder for the transfer files; empty when cancelled. A
    // folder dialog unless replaced (tests).
    std::function<QString()> chooseTransferFolder;

    // The controls, for the window's own use and for tests.
    DateBox* dateOfBirth() const { return m_dateOfBirth; }
    DateBox* dateJoined() const { return m_dateJoined; }
    DateBox* graduationDate() const { return m_graduationDate; }
    QComboBox* race() const { return m_race; }
    QComboBox* gender() const { return m_gender; }
    QComboBox* education() const { return m_education; }
    DataGrid* interestsGrid() const { return m_interests; }
    DbNavigator* memberNavigator() const { return m_memberNav; }
    DbNavigator* interestsNavigator() const { return m_interestsNav; }
    QPushButton* resetInterestsButton() const { return m_reset; }
    QPushButton* transferButton() const { return m_transfer; }
    QPushButton* whyButton() const { return m_why; }
    QPushButton* forecastButton() const { return m_forecast; }
    QPushButton* remindersButton() const { return m_reminders; }
    ReminderWindow* reminderWindow() const { return m_reminderWindow; }
    StandingWhyWindow* whyWindow() const { return m_whyWindow; }

protected:
    void showActions() override;

private:
    void build();

    DateBox *m_dateOfBirth = nullptr, *m_dateJoined = nullptr, *m_graduationDate = nullptr;
    QComboBox *m_race = nullptr, *m_gender = nullptr, *m_education = nullptr;
    QCheckBox *m_waiver = nullptr, *m_background = nullptr, *m_left = nullptr, *m_paid = nullptr;
    DataGrid* m_interests = nullptr;
    DbNavigator *m_memberNav = nullptr, *m_interestsNav = nullptr;
    QPushButton *m_reset = nullptr, *m_transfer = nullptr, *m_why = nullptr, *m_forecast = nullptr,
                *m_reminders = nullptr;
    ReminderWindow* m_reminderWindow = nullptr;
    StandingWhyWindow* m_whyWindow = nullptr;
};

} // namespace qf::gui
