#pragma once
// The participation screens that are their grids alone: classes with their
// make-up classes, advanced training, field trips, volunteer events,
// meeting attendance and non-member hours. (Transfer and exception hours,
// which add a Comments box, are in formtransfer.h.)

#include "screens/participation/participationform.h"

namespace qf::gui {

class TFormClasswork : public TParticipationForm {
    Q_OBJECT
public:
    explicit TFormClasswork(TDataModuleQF& dm, QWidget* parent = nullptr);
};

class TFormTrainingParticipation : public TParticipationForm {
    Q_OBJECT
public:
    explicit TFormTrainingParticipation(TDataModuleQF& dm, QWidget* parent = nullptr);
};

class TFormTripParticipation : public TParticipationForm {
    Q_OBJECT
public:
    explicit TFormTripParticipation(TDataModuleQF& dm, QWidget* parent = nullptr);
};

class TFormEventParticipation : public TParticipationForm {
    Q_OBJECT
public:
    explicit TFormEventParticipation(TDataModuleQF& dm, QWidget* parent = nullptr);
};

class TFormMeetingAttendance : public TParticipationForm {
    Q_OBJECT
public:
    explicit TFormMeetingAttendance(TDataModuleQF& dm, QWidget* parent = nullptr);
};

class TFormNonMembers : public TParticipationForm {
    Q_OBJECT
public:
    explicit TFormNonMembers(TDataModuleQF& dm, QWidget* parent = nullptr);
};

} // namespace qf::gui
