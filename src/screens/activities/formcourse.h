#pragma once
// The Courses screen: one grid of the chapter's training courses, a new
// course typed into a fresh row and written on leaving it. Deleting a
// course takes its classes and their participation with it.

#include "toolkit/childform.h"

namespace qf::gui {

class DataGrid;
class DbNavigator;

class TFormCourse : public TChildForm {
    Q_OBJECT
public:
    explicit TFormCourse(TDataModuleQF& dm, QWidget* parent = nullptr);

    // The delete hook of the grid and the navigator: asks, and on Yes
    // deletes the current course.
    void deleteCourse();

    DataGrid* grid() const { return m_grid; }
    DbNavigator* navigator() const { return m_nav; }

protected:
    void showActions() override;

private:
    DataGrid* m_grid = nullptr;
    DbNavigator* m_nav = nullptr;
};

} // namespace qf::gui
