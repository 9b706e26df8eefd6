// The forms that skinshots renders: a name and a factory each. Add a form with one line in
// ShotForms.cpp's table.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

struct ShotForm
{
    QString name;                     // file name stem
    std::function<QWidget*()> create; // a new, not yet shown top-level form
};

const std::vector<ShotForm>& shotForms();
