#pragma once
// What every start of the program does around its window.

class QApplication;
class QTranslator;
class QWidget;

namespace vonel {

class Form1;

// Names the application and loads Qt's own translations for the user's language, so that
// the message box's Yes and No speak it as the platform's own boxes do.
void prepareApplication(QApplication& app, QTranslator& qtTranslations);

void centreOnScreen(QWidget& window);

// The desktop session ending closes the window the usual way, so that a training in
// progress is offered for keeping; a quit from elsewhere still runs the unload, once.
void unloadWithTheApplication(QApplication& app, Form1& form);

} // namespace vonel
