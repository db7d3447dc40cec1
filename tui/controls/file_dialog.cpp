#include "tui/controls/file_dialog.h"

#include <climits>
#include <memory>

#include "tui/controls/button.h"
#include "tui/controls/file_info_pane.h"
#include "tui/controls/file_list.h"
#include "tui/controls/history.h"
#include "tui/controls/input_line.h"
#include "tui/controls/label.h"
#include "tui/controls/path_names.h"
#include "tui/core/text.h"

namespace tui {

namespace {
constexpr int kWidth = 62;
constexpr int kHeight = 20;
// The longest path the system takes (PATH_MAX counts the terminating zero).
constexpr int kNameCapacity = PATH_MAX - 1;

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
}  // namespace

TFileDialog::TFileDialog(const TFileSource& files, std::string wildCard, std::string aTitle,
                         std::string inputName, std::uint16_t aOptions, std::uint8_t histId)
    : TDialog(TRect(0, 0, kWidth, kHeight), std::move(aTitle)),
      files_(files),
      wildCard_(std::move(wildCard)),
      histId_(histId) {
    options |= ofCentered;
    // Without a name for the working folder, names are relative to it.
    directory_ = normalPath(files_.currentDirectory());

    fileName_ = insertView(std::make_unique<TInputLine>(TRect(3, 3, 43, 4), kNameCapacity));
    fileName_->setText(wildCard_);
    insert(std::make_unique<TLabel>(TRect(2, 2, 3 + hotTextWidth(inputName) + 1, 3), inputName,
                                    fileName_));
    insert(std::make_unique<THistory>(TRect(43, 3, 46, 4), fileName_, histId));

    fileList_ = insertView(std::make_unique<TFileList>(TRect(3, 6, 46, 16), 2, files_));
    // The list's hot key gives way to the name line's when they would clash.
    const std::string filesLabel = hotKeyOf(inputName) == 'F' ? "Fi~l~es" : "~F~iles";
    insert(std::make_unique<TLabel>(TRect(2, 5, 10, 6), filesLabel, fileList_));

    int y = 3;
    if (aOptions & fdOpenButton) {
        insert(std::make_unique<TButton>(TRect(48, y, 59, y + 2), "~O~pen", cmFileOpen, bfDefault));
        y += 3;
    }
    insert(std::make_unique<TButton>(TRect(48, y, 59, y + 2), "Cancel", cmCancel, bfNormal));

    infoPane_ = insertView(std::make_unique<TFileInfoPane>(TRect(1, 17, kWidth - 1, 19)));

    rescan();
    fileName_->select();
}

void TFileDialog::rescan() {
    infoPane_->setPath(normalPath(joinPath(directory_, wildCard_)));
    fileList_->readDirectory(directory_, wildCard_);
    // The line keeps what it holds; the pane shows the new first entry.
    infoPane_->setEntry(fileList_->focusedEntry());
}

void TFileDialog::changeDirectory(const std::string& dir) {
    directory_ = normalPath(joinPath(directory_, dir));
    rescan();
}

void TFileDialog::setLine(const std::string& text, bool fromList) {
    listed_ = fromList ? text : std::string();
    fileName_->setText(text);
}

void TFileDialog::showEntry(const TSearchRec& rec) {
    setLine(rec.directory ? directoryText(rec.name) : rec.name, true);
}

bool TFileDialog::isDirectory(const std::string& name) const {
    TSearchRec rec;
    return files_.inspect(name, rec) && rec.directory;
}

bool TFileDialog::lineFromList() const { return fileName_ && fileName_->text() == listed_; }

std::string TFileDialog::lineName() const {
    if (!fileName_) return {};
    const std::string line = fileName_->text();
    // An entry of the list is the directory's own name, outer spaces and all.
    if (lineFromList()) return line;
    // A typed name loses its outer spaces, unless a file has them in its name.
    const std::string name = trimmed(line);
    if (name != line && files_.exists(joinPath(directory_, line))) return line;
    return name;
}

std::string TFileDialog::fileName() const {
    const std::string name = lineName();
    if (name.empty()) return directory_;
    return normalPath(joinPath(directory_, name));
}

bool TFileDialog::acceptLine(std::uint16_t command) {
    const std::string name = lineName();
    if (name.empty()) return false;
    const std::string full = joinPath(directory_, name);
    const std::string leaf = lastPart(full);
    // A name with * or ? is a wildcard only where no entry has that very name.
    const bool literal = lineFromList() || files_.exists(full);
    if (isDirectory(full)) {
        directory_ = normalPath(full);
    } else if (!literal && hasWildcards(leaf)) {
        const std::string dir = folderPart(full);
        if (isDirectory(dir)) directory_ = normalPath(dir);
        wildCard_ = leaf;
    } else {
        historyAdd(histId_, fileName());
        endModal(command);
        return true;
    }
    rescan();
    // The focus stays where it was: in the list one can go on moving.
    setLine(wildCard_, false);
    if (!(fileName_->state & sfSelected)) fileName_->selectAll(false);
    return false;
}

void TFileDialog::handleEvent(TEvent& event) {
    if (event.what == evCommand) {
        const std::uint16_t cmd = event.message.command;
        if (cmd == cmFileOpen || (cmd == cmOK && (state & sfModal))) {
            clearEvent(event);
            acceptLine(cmd);
            return;
        }
    }
    TDialog::handleEvent(event);
    if (event.what != evBroadcast) return;
    if (event.message.command == cmFileFocused) {
        // The list's moves show in the line; a new listing leaves the line alone.
        const auto* rec = static_cast<const TSearchRec*>(event.message.infoPtr);
        if (rec) showEntry(*rec);
    } else if (event.message.command == cmFileDoubleClicked) {
        const auto* rec = static_cast<const TSearchRec*>(event.message.infoPtr);
        if (rec) showEntry(*rec);
        clearEvent(event);
        putEvent(TEvent::broadcast(cmDefault));
    }
}

void TFileDialog::getData(TDataRecord& rec) { rec.push_back(fileName()); }

void TFileDialog::setData(const TDataRecord& rec, std::size_t& index) {
    if (index >= rec.size()) {
        ++index;
        return;
    }
    const std::string text = trimmed(rec[index++]);
    setLine(text, false);
    if (hasWildcards(text) && !hasFolderPart(text)) {
        wildCard_ = text;
        rescan();
    }
    if (!(fileName_->state & sfSelected)) fileName_->selectAll(false);
}

void TFileDialog::shutDown() {
    fileName_ = nullptr;
    fileList_ = nullptr;
    infoPane_ = nullptr;
    TDialog::shutDown();
}

}  // namespace tui
