#pragma once
// A desktop whose menu and message fonts are one known font while the object lives.
#include <QApplication>
#include <QFont>

class DesktopFonts {
public:
    explicit DesktopFonts(const QFont& font)
        : menu_(QApplication::font("QMenu")), message_(QApplication::font("QMessageBox"))
    {
        QApplication::setFont(font, "QMenu");
        QApplication::setFont(font, "QMessageBox");
    }
    ~DesktopFonts()
    {
        QApplication::setFont(menu_, "QMenu");
        QApplication::setFont(message_, "QMessageBox");
    }
    DesktopFonts(const DesktopFonts&) = delete;
    DesktopFonts& operator=(const DesktopFonts&) = delete;

private:
    QFont menu_, message_;
};
