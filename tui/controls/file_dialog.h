#pragma once

#include <cstdint>
#include <string>

#include "tui/controls/dialog.h"

namespace tui {

class TFileInfoPane;
class TFileList;
class TFileSource;
class TInputLine;
struct TSearchRec;

enum : std::uint16_t { fdOpenButton = 0x0002 };

// A modal dialog for choosing a file: a name line with its history, the
// directory's entries, the buttons the options ask for and an info pane.
//
// The dialog keeps its own current directory (it starts at the process's
// working directory, which it never changes; where that has no absolute name
// to be had, at "." and names relative to it). What it lists and looks at
// comes from the TFileSource it is given, which outlives it. Its record is one text: put in,
// the wildcard (or a name) for the line; taken out, the chosen file as an
// absolute path. Enter, Open or a double click on the list acts on the line:
// a directory moves into it; a wildcard rescans with it (a directory part
// first moves there); anything else ends the dialog with the button's command
// (cmFileOpen for Open, cmOK for OK), whether or not
// the file exists, and goes into the history of histId.
//
// Names are the directory's bytes. An entry taken from the list is used as it
// stands: outer spaces, * and ?, bytes that are not UTF-8 and all. A typed
// name loses its outer spaces unless an entry has them, and is a wildcard only
// where no entry has that very name.
// With fdOpenButton there is an Open button, the default; Cancel is always there.
class TFileDialog : public TDialog {
  public:
    TFileDialog(const TFileSource& files, std::string wildCard, std::string title,
                std::string inputName, std::uint16_t options, std::uint8_t histId);

    void handleEvent(TEvent& event) override;
    void getData(TDataRecord& rec) override;
    void setData(const TDataRecord& rec, std::size_t& index) override;
    void shutDown() override;

    // The line's text as an absolute path in the dialog's directory.
    std::string fileName() const;
    const std::string& directory() const { return directory_; }
    const std::string& wildCard() const { return wildCard_; }
    // Moves to directory (absolute, or relative to the dialog's) and lists it.
    void changeDirectory(const std::string& directory);

    TInputLine* fileNameLine() const { return fileName_; }
    TFileList* fileList() const { return fileList_; }
    TFileInfoPane* infoPane() const { return infoPane_; }

  private:
    // Acts on the line for a button's command; true when the dialog ends.
    bool acceptLine(std::uint16_t command);
    void rescan();
    // Puts text into the line, remembering whether it is an entry of the list.
    void setLine(const std::string& text, bool fromList);
    void showEntry(const TSearchRec& rec);
    bool lineFromList() const;
    bool isDirectory(const std::string& name) const;
    // The name the line stands for, relative to the dialog's directory.
    std::string lineName() const;

    const TFileSource& files_;
    std::string directory_;
    std::string wildCard_;
    std::uint8_t histId_;
    std::string listed_;  // the entry of the list the line shows, if it does
    TInputLine* fileName_ = nullptr;
    TFileList* fileList_ = nullptr;
    TFileInfoPane* infoPane_ = nullptr;
};

}  // namespace tui
