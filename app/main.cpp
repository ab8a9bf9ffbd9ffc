// Vonel: learn to read the notes of the grand staff on a drawn piano.

#include "app/form1.h"
#include "app/program.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTranslator qtTranslations;
    vonel::prepareApplication(app, qtTranslations);

    vonel::Form1 form(vonel::Form1Services::system());
    vonel::centreOnScreen(form);
    form.show();
    vonel::unloadWithTheApplication(app, form);
    return QApplication::exec();
}
