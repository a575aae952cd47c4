#pragma once

namespace qm {

class MyDocument;
class UserInterface;

// File > Export for Translation… and Import Translations…: the project out as XLIFF or an Xcode
// localization catalog for other translation tools, and their translations back in, with the
// questions and reports going through the user interface.
void exportForTranslation(MyDocument &document, UserInterface &userInterface);
// An import is one step of the document's undo stack: one Undo takes the whole of it back.
void importTranslations(MyDocument &document, UserInterface &userInterface);

} // namespace qm
