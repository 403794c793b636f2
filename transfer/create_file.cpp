#include "transfer/create_file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "defn/defn_writer.h"
#include "defn/library_file.h"
#include "include/module_reset.h"
#include "include/vurnzem.h"
#include "lists/list_display.h"
#include "lists/list_model.h"
#include "lists/pick_list.h"
#include "platform/console.h"
#include "screen/alerts.h"
#include "screen/print.h"
#include "screen/ruler.h"
#include "screen/screenio.h"
#include "store/defn_store.h"
#include "store/record_layout.h"
#include "store/transfer_run.h"
#include "transfer/conversion_setup.h"
#include "transfer/transfer_files.h"

int outCheck = 0;
long DrecordNumber = 0;
long DbadNumber = 0;

namespace {

void Reset() {
  outCheck = 0;
  DrecordNumber = 0;
  DbadNumber = 0;
}
const ResetRegistration registered{ResetLayer::transfer, Reset};

const char* const optionText[5] = {" ADD active record type", " REMOVE record type", " VERIFY record length",
                                   " VERIFY formats", " CONVERT formats"};
constexpr int OPTIONROWS = 5;
constexpr int OPTIONLEFT = 47, OPTIONTOP = 2;
// The tick before an option that is on (a square root sign on the screen).
constexpr char TICK = static_cast<char>(251);

// The rows of the page, in the window of screen rows 3 to 24.
constexpr int DESTINATIONROW = 2;
constexpr int WRITTENROW = 3;
constexpr int BADROW = 4;
constexpr int FIRSTFILEROW = 5;

// The error count of the source file being read.
int32_t fileErrors = 0;

// What the user is told when ADD has no record type to add.
const char* const NOADDTYPE[2] = {"No record type to ADD :", "put the record types table on one first"};

// The record type whose label ADD puts before each record: the record types
// table's cursor row, when it holds one of the active definition's record
// types other than the null record type (whose records carry no label).
const RECTYPE* AddType() {
  if (!DefnActive) return nullptr;
  for (int i = 0; i < DefnActive->RTused; ++i)
    if (DefnActive->RTid[i] == active[RTLIST]) {
      const RECTYPE* r = RecTypeAt(active[RTLIST]);
      return r && r->rt != "<>" ? r : nullptr;
    }
  return nullptr;
}

void ToggleOption(int row) {
  switch (row) {
    case 0:
      if (!(outCheck & OPT_ADD) && !AddType()) {
        // No label to add: every record would be written with one the
        // destination definition does not hold.
        alert('A', NOADDTYPE[0], NOADDTYPE[1]);
        return;
      }
      outCheck ^= OPT_ADD;
      outCheck &= ~OPT_REMOVE;
      break;
    case 1:
      outCheck ^= OPT_REMOVE;
      outCheck &= ~OPT_ADD;
      break;
    case 2:
      outCheck ^= OPT_LENGTH;
      outCheck &= ~OPT_FORMATS;
      break;
    case 3:
      outCheck ^= OPT_FORMATS;
      outCheck &= ~OPT_LENGTH;
      break;
    case 4: outCheck ^= OPT_CONVERT; break;
    default: break;
  }
}

void WriteOptions() {
  for (int r = 0; r < OPTIONROWS; ++r) TickChoice(OPTIONLIST, r);
}

// The options for the next source file, chosen in the option list.
void ChooseOptions() {
  // ADD kept from an earlier transfer needs a record type to add as well.
  if ((outCheck & OPT_ADD) && !AddType()) {
    outCheck &= ~OPT_ADD;
    WriteOptions();
    alert('A', NOADDTYPE[0], NOADDTYPE[1]);
  }
  int start = 0;
  for (;;) {
    const int r = ListEdit(OPTIONLIST, OPTIONLEFT, OPTIONTOP, 0, start, PICKONLY);
    if (r < 0) break;
    if (r >= PICKALTKEY) continue;
    ToggleOption(r);
    WriteOptions();
    start = r + 1 < OPTIONROWS ? r + 1 : 0;
  }
  ListOff(OPTIONLIST);
}

// The page's counters.
void ShowWritten() {
  con::gotoxy(19, WRITTENROW);
  con::cprintf("%ld", DrecordNumber);
}

void ShowBad() {
  if (!(outCheck & OPT_CONVERT) || DbadNumber <= 0) return;
  con::gotoxy(3, BADROW);
  con::cprintf("plus %ld BAD records", DbadNumber);
}

// The page window: screen rows 3 to 24, white on black.
void PageWindow() {
  SetWindow(0, 2, 0, 1);
  SetTextColour(15, 0);
}

// Reads one source file into the destination. False when writing the
// destination failed (the user has been told; nothing more is written).
bool CopySource(RecordTransfer& engine, int& row) {
  row = row > screenBottom - 5 ? FIRSTFILEROW : row + 2;
  PageWindow();
  PrintChar(1, row, "SOURCE file %s", dataSource.c_str());
  ++row;
  PrintInt(5, row, "records read %d", 0);
  displayRT = -1;
  fileErrors = 0;
  engine.startFile();

  static std::string out;
  out.reserve(2 * LINELEN);
  RunPoll poll;
  poll.start();
  std::string_view record;
  bool good = true;
  while (dataReader.next(record)) {
    const long number = dataReader.recordNumber();
    ++DrecordNumber;
    out.clear();
    const RecordOutcome outcome = engine.handle(record, out);
    if (!out.empty() && !destStream.write(out)) {
      alert('A', "Cannot write file ", destStream.path().c_str());
      good = false;
      break;
    }
    if (outcome.writtenBad) ++DbadNumber;
    if (outcome.reason != TransferReason::none) PrintError(row, ++fileErrors, static_cast<int>(outcome.reason));
    if (number % 100 == 0) {
      PrintInt(18, row, "%d", static_cast<int32_t>(number));
      ShowWritten();
    }
    if (poll.due(number) && RunPoll::escPressed()) {
      alert('A', "User ABORT", "");
      break;
    }
  }
  PageWindow();
  PrintInt(5, row, "End-of-File at record %d", static_cast<int32_t>(dataReader.recordNumber()));
  ShowWritten();
  ShowBad();
  ReportReadFailure();
  dataReader.close();
  return good;
}

}  // namespace

void TickChoice(int list, int row) {
  if (row < 0 || row >= OPTIONROWS) return;
  const bool on = row == 2 ? (outCheck & (OPT_LENGTH | OPT_FORMATS)) != 0 : (outCheck & (1 << row)) != 0;
  std::string text(1, on ? TICK : ' ');
  text += optionText[row];
  ListFill(list, 0, row, text.c_str(), 0);
}

void PrintError(int line, int32_t error, int note) {
  con::gotoxy(5, line + 1);
  con::clreol();
  con::cprintf("%d ERRORS;", static_cast<int>(error));
  con::cprintf(" record %ld :", dataReader.recordNumber());
  con::cprintf(" %-12s", ReasonText(static_cast<TransferReason>(note)));
  con::beep();
  --DrecordNumber;
}

int CreateFile(int zemImport) {
  const int opened = TransOpen(dataDestination, "", 'F', 'D');
  if (opened != 1) return opened;

  ClearTick(0, 15, 0);
  PageWindow();
  PrintChar(1, DESTINATIONROW, "DESTINATION file %s", dataDestination.c_str());
  DrecordNumber = 0;
  DbadNumber = 0;
  PrintInt(3, WRITTENROW, "records written %d", 0);
  int row = 3;
  DEFN* const destination = DefnActive;

  if (destination) {
    if (zemImport == 0) {
      MakeDefn(-1, dataDestination.c_str());
      PageWindow();
    }
    FormatWidths();
  }
  bool good = true;
  if (GetFile("first SOURCE file", dataSource, 'S') == 1) {
    const int colt = Lcolt, colb = Lcolb;
    Lcolt = 15;
    Lcolb = 0;
    ListNew(OPTIONLIST, "SOURCE to DESTINATION");
    ListFillInit(OPTIONLIST, 0, " adjustments selected", 9, VERIFY_NOBLANKS, 0, 29, 0);
    WriteOptions();
    do {
      ChooseOptions();
      ConversionSource source;
      const int savedBefore = saved;
      if (outCheck & OPT_CONVERT) {
        source = SetUpConversion(dataSource.c_str(), destination);
        if (!source.defn) {
          outCheck &= ~OPT_CONVERT;
          WriteOptions();
        }
      }
      TransferSetup setup;
      setup.source = source.defn ? source.defn : destination;
      setup.destination = destination;
      setup.outCheck = outCheck;
      if (const RECTYPE* add = AddType(); add && (outCheck & OPT_ADD))
        std::snprintf(setup.addLabel, sizeof setup.addLabel, "%-4.4s", add->rt.c_str());
      RecordTransfer engine(setup);
      good = CopySource(engine, row);
      DropConversionSource(source, savedBefore);
      DefnActive = destination;
    } while (good && PickFile("next SOURCE file", dataSource, 'S') == 1);
    ListColumnsDispose(OPTIONLIST);
    Lcolt = colt;
    Lcolb = colb;
  }
  DefnActive = destination;
  if (!good) {
    destStream.abandon();
    return 0;
  }
  if (!destStream.close()) {
    alert('A', "Cannot write file ", destStream.path().c_str());
    return 0;
  }
  return 1;
}
