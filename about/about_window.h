#pragma once

#include <QImage>
#include <QWidget>

class QPushButton;

namespace pko {

// The maker's home page, which "Программные продукты" opens.
inline constexpr char kHomePageAddress[] = "https://pko.example/";

// "Информация о программе": a small drawn window, 350 × 140, not modal, over its owner: the
// squared paper, the office-supplies picture, the year, the maker, and the program's name
// with the application's version. The button "O.K."
// closes and destroys it.
class AboutWindow : public QWidget {
    Q_OBJECT

  public:
    explicit AboutWindow(QWidget* owner);

    QPushButton* OkButton() const { return okButton_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPushButton* okButton_;
    QImage picture_;  // "BITMAP_4", ANDed into the paper
};

// "О программе": shows the one About window of `owner`, creating it when none is open, and
// gives it the focus. Returns it.
AboutWindow* ShowAboutWindow(QWidget* owner);

// "Программные продукты": asks the desktop to open kHomePageAddress in the web browser; when
// no browser can be started, says so in a message over `parent` with the address to copy.
// True when the desktop took the address.
bool OpenHomePage(QWidget* parent);

}  // namespace pko
