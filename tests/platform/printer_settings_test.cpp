// The printer-settings object over printers the test makes up (a hidden one,
// one without colour, one without paper information), and over the system's
// printers for the built-in PDF printer.
#include "platform/printer_settings.h"
#include "support/cups_pdf_queue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <unistd.h>

#include <map>

namespace tabulo::platform {
namespace {

struct FakePrinter {
    PrinterEntry entry;
    DeviceSettings defaults;
    PrinterCapabilities caps;
    QMarginsF margins;
    QString port;
};

class FakeBackend : public PrinterBackend {
public:
    explicit FakeBackend(std::vector<FakePrinter> printers) : m_printers(std::move(printers)) {}

    std::vector<FakePrinter> m_printers;
    int m_defaultIndex = 0;
    int m_capabilityQueries = 0;

    TAllPrintersInfo printers() override {
        std::vector<PrinterEntry> entries;
        for (const auto& p : m_printers)
            entries.push_back(p.entry);
        return TAllPrintersInfo(entries);
    }
    int defaultPrinter(const TAllPrintersInfo& list) override {
        return m_defaultIndex < list.count() ? m_defaultIndex : list.count() - 1;
    }
    const FakePrinter& find(const PrinterEntry& e) const {
        for (const auto& p : m_printers)
            if (p.entry == e)
                return p;
        throw std::logic_error("unknown printer");
    }
    DeviceSettings defaults(const PrinterEntry& e) override { return find(e).defaults; }
    PrinterCapabilities capabilities(const PrinterEntry& e) override {
        ++m_capabilityQueries;
        return find(e).caps;
    }
    QMarginsF minimumMargins(const PrinterEntry& e, const QPageSize&, QPageLayout::Orientation) override {
        return find(e).margins;
    }
    bool isAvailable(const PrinterEntry& e) override {
        for (const auto& p : m_printers)
            if (p.entry == e)
                return true;
        return false;
    }
    QString port(const PrinterEntry& e) override { return find(e).port; }
};

constexpr int kLetter = 1;
constexpr int kA4 = 9;
constexpr int kA5 = 11;

DeviceSettings settingsWith(std::uint32_t fields, int paper) {
    DeviceSettings s;
    s.fields = fields;
    s.paperSize = paper;
    s.printQuality = 600;
    s.yResolution = 600;
    return s;
}

constexpr std::uint32_t kBasic = DeviceSettings::Orientation | DeviceSettings::PaperSize |
                                 DeviceSettings::PrintQuality | DeviceSettings::YResolution;

FakePrinter fakePrinter(const char* name, std::uint32_t attributes, DeviceSettings defaults, const char* port) {
    FakePrinter printer;
    printer.entry = {QString::fromLatin1(name), attributes, false};
    printer.defaults = defaults;
    printer.port = QString::fromLatin1(port);
    return printer;
}

// "Hidden" (hidden bit), "Mono" (no colour, nothing offered), "Colour" (A4,
// Letter, two bins, 5 mm border all round). Hidden and Mono share a port.
std::vector<FakePrinter> threePrinters() {
    FakePrinter colour =
        fakePrinter("Colour", 0, settingsWith(kBasic | DeviceSettings::Color | DeviceSettings::Scale, kA4), "usb://c");
    colour.caps.paperCodes = {kA4, kLetter};
    colour.caps.paperNames = {QStringLiteral("A4"), QStringLiteral("Letter")};
    colour.caps.binNumbers = {7, 256};
    colour.caps.binNames = {QStringLiteral("自動"), QStringLiteral("Tray")};
    colour.caps.resolutions = {600};
    colour.caps.maxCopies = 99;
    colour.margins = QMarginsF(5, 5, 5, 5);
    return {
        fakePrinter("Hidden", TAllPrintersInfo::kHidden, settingsWith(kBasic, kA4), "lpd://shared"),
        fakePrinter("Mono", 0, settingsWith(kBasic, kA4), "lpd://shared"),
        colour,
    };
}

struct Settings {
    FakeBackend* backend = nullptr;
    std::unique_ptr<TPrinterSettings> settings;

    explicit Settings(std::vector<FakePrinter> printers, int defaultIndex = 2) {
        auto fake = std::make_unique<FakeBackend>(std::move(printers));
        fake->m_defaultIndex = defaultIndex;
        backend = fake.get();
        settings = std::make_unique<TPrinterSettings>(std::move(fake));
    }
    TPrinterSettings* operator->() { return settings.get(); }
};

template <typename Error, typename Call>
void expectError(Call call, const char* message) {
    try {
        call();
        ADD_FAILURE() << "no error; expected " << message;
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

TEST(PrinterSettings, HiddenPrintersCountNowhere) {
    Settings s(threePrinters());
    EXPECT_EQ(s->printerNames(), QStringList({QStringLiteral("Mono"), QStringLiteral("Colour")}));
    EXPECT_EQ(s->GetIndex(), 1);
    s->SetIndex(0);
    EXPECT_EQ(s->currentPrinter()->name, QStringLiteral("Mono"));
    EXPECT_EQ(s->GetIndex(), 0);

    Settings onHidden(threePrinters(), 0);
    expectError<EPrinterIllegalIndex>([&] { onHidden->GetIndex(); },
                                      "TPrinterSettings::GetIndex: Printers.PrinterIndex is Illegal");
}

TEST(PrinterSettings, IndexOutOfRange) {
    Settings s(threePrinters());
    for (int bad : {-2, 2, 3})
        expectError<EPrinterRangeError>([&] { s->SetIndex(bad); }, "TPrinterSettings::SetIndex: Index is out of Range");
    s->SetIndex(-1);
    EXPECT_EQ(s->GetIndex(), -1);
}

TEST(PrinterSettings, NoVisiblePrinter) {
    std::vector<FakePrinter> onlyHidden = {threePrinters()[0]};
    Settings s(onlyHidden, 0);
    const char* message = "TPrinterSettings::CheckNoPrinter: No Printer";
    expectError<EPrinterNoPrinter>([&] { s->printerNames(); }, message);
    expectError<EPrinterNoPrinter>([&] { s->GetPaperSizeNumber(); }, message);
    expectError<EPrinterNoPrinter>([&] { s->ApplySettings(); }, message);
    Settings none({}, -1);
    expectError<EPrinterNoPrinter>([&] { none->GetIndex(); }, message);
}

TEST(PrinterSettings, FieldsThePrinterLacks) {
    Settings s(threePrinters());
    s->SetIndex(0);  // Mono
    expectError<EPrinterNotSupported>([&] { s->GetColor(); }, "TPrinterSettings::GetColor: Color is not Supported");
    expectError<EPrinterNotSupported>([&] { s->SetColor(true); }, "TPrinterSettings::SetColor: Color is not Supported");
    const char* noInfo = "TPrinterSettings::GetPaperSizeNames: No PaperSize Info Available";
    expectError<EPrinterNoInfo>([&] { s->GetPaperSizeNames(); }, noInfo);
    expectError<EPrinterNoInfo>([&] { s->HasPaperNumber(kA4); },
                                "TPrinterSettings::HasPaperNumber: No PaperSize Info Available");
    EXPECT_EQ(s->scale(), 100);  // no scale field
}

TEST(PrinterSettings, PaperCodesAndIndexes) {
    Settings s(threePrinters());
    EXPECT_EQ(s->GetPaperSizeNames(), QStringList({QStringLiteral("A4"), QStringLiteral("Letter")}));
    EXPECT_TRUE(s->HasPaperNumber(kLetter));
    EXPECT_FALSE(s->HasPaperNumber(kA5));
    EXPECT_EQ(s->GetPaperSizeIndex(), 0);
    s->SetPaperSizeIndex(1);
    EXPECT_EQ(s->GetPaperSizeNumber(), kLetter);
    expectError<EPrinterPaperSizeError>([&] { s->SetPaperSizeIndex(2); },
                                        "TPrinterSettings::SetPaperSizeIndex: No such PaperSize Index");
    s->SetPaperSizeNumber(kA5);  // a paper the printer lacks is taken as asked
    expectError<EPrinterPaperSizeError>([&] { s->GetPaperSizeIndex(); },
                                        "TPrinterSettings::GetPaperSizeIndex: Cannot Get Paper Index");
    // Capabilities are read once per printer.
    EXPECT_EQ(s.backend->m_capabilityQueries, 1);
}

TEST(PrinterSettings, CopyReachesThePrinterOnlyWhenApplied) {
    Settings s(threePrinters());
    s->SetPaperSizeNumber(kA4);  // the current value
    s->SetOrientation(false);
    s->SetColor(false);          // monochrome is the default record
    EXPECT_FALSE(s->changed());
    s->ApplySettings();

    s->SetOrientation(true);
    EXPECT_TRUE(s->changed());
    EXPECT_TRUE(s->GetOrientation());
    // Measures follow the applied record, not the copy.
    EXPECT_EQ(s->printableSize(), QSize(2000, 2870));
    s->ApplySettings();
    EXPECT_FALSE(s->changed());
    EXPECT_TRUE(s->GetOrientation());
    EXPECT_EQ(s->printableSize(), QSize(2870, 2000));

    // SetIndex brings the printer's defaults back.
    s->SetIndex(1);
    EXPECT_FALSE(s->GetOrientation());
}

TEST(PrinterSettings, Measures) {
    Settings s(threePrinters());
    EXPECT_EQ(s->resolution(), QSize(600, 600));
    EXPECT_EQ(s->printableSize(), QSize(2000, 2870));
    EXPECT_EQ(s->paperSize(), QSize(2100, 2970));
    EXPECT_EQ(s->offset(), QPoint(118, 118));  // 5 mm at 600 dpi
    EXPECT_EQ(s->colorBits(), 1);
    s->SetColor(true);
    s->ApplySettings();
    EXPECT_EQ(s->colorBits(), 24);
    const TPrinterSettings::Quality quality = s->GetQuality();
    EXPECT_EQ(quality.quality, 600);
    EXPECT_EQ(quality.yResolution, 600);
}

TEST(PrinterSettings, RefreshNoticesChangedPrinters) {
    Settings s(threePrinters());
    int changes = 0;
    s->OnChange = [&] { ++changes; };
    s->SetOrientation(true);
    s->ApplySettings();
    s->refreshPrinters();
    EXPECT_EQ(changes, 0);

    // Another printer appears: the current one keeps its record.
    s.backend->m_printers.push_back(fakePrinter("New", 0, settingsWith(kBasic, kA4), "socket://new"));
    s->refreshPrinters();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s->currentPrinter()->name, QStringLiteral("Colour"));
    EXPECT_TRUE(s->GetOrientation());

    // The current one vanishes: the default printer takes over.
    s.backend->m_printers.erase(s.backend->m_printers.begin() + 2);
    s.backend->m_defaultIndex = 1;
    s->refreshPrinters();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(s->currentPrinter()->name, QStringLiteral("Mono"));
}

TEST(PrinterSettings, WhatThePrinterOffers) {
    Settings s(threePrinters());
    const PrinterCapabilities& colour = s->capabilities();
    EXPECT_EQ(colour.binNumbers, (std::vector<int>{7, 256}));
    EXPECT_EQ(colour.binNames, QStringList({QStringLiteral("自動"), QStringLiteral("Tray")}));
    EXPECT_EQ(colour.resolutions, std::vector<int>{600});
    EXPECT_EQ(colour.maxCopies, 99);

    s->SetIndex(0);  // Mono reports nothing: no kind is known
    const PrinterCapabilities& mono = s->capabilities();
    EXPECT_TRUE(mono.binNumbers.empty());
    EXPECT_TRUE(mono.binNames.isEmpty());
    EXPECT_TRUE(mono.resolutions.empty());
    EXPECT_EQ(mono.maxCopies, 0);
}

TEST(PrinterSettings, LongNamesAreCutToTheRecordsLength) {
    std::vector<FakePrinter> printers = threePrinters();
    PrinterCapabilities& caps = printers[2].caps;
    caps.paperNames[1] = QString(70, QLatin1Char('p'));
    caps.binNames[0] = QStringLiteral("とても長い給紙トレイの名前、二十四文字を越えるもの");
    Settings s(printers);
    EXPECT_EQ(s->GetPaperSizeNames()[1], QString(64, QLatin1Char('p')));
    EXPECT_EQ(s->GetPaperSizeNames()[0], QStringLiteral("A4"));
    EXPECT_EQ(s->capabilities().binNames[0], QStringLiteral("とても長い給紙トレイの名前、二十四文字を越えるもの").left(24));
    EXPECT_EQ(s->capabilities().binNames[1], QStringLiteral("Tray"));
}

TEST(PrinterSettings, PortsEachOnceAndTheirChanges) {
    Settings s(threePrinters());
    int changes = 0;
    s->OnChange = [&] { ++changes; };
    s->refreshPrinters();  // no ports read yet: nothing to compare
    EXPECT_EQ(s->ports(), QStringList({QStringLiteral("lpd://shared"), QStringLiteral("usb://c")}));

    s->refreshPrinters();
    EXPECT_EQ(changes, 0);
    // Same printers, one moved to another port: the ports are news.
    s.backend->m_printers[1].port = QStringLiteral("socket://mono");
    s->refreshPrinters();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s->ports(), QStringList({QStringLiteral("lpd://shared"), QStringLiteral("socket://mono"),
                                       QStringLiteral("usb://c")}));
    // A printer with no readable port adds none.
    s.backend->m_printers.push_back(fakePrinter("Gone", 0, settingsWith(kBasic, kA4), ""));
    s->refreshPrinters();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(s->ports().size(), 3);
}

TEST(PrinterSettings, BinNumbersOfCupsSources) {
    const std::pair<const char*, int> cases[] = {
        {"top", 1}, {"bottom", 2}, {"middle", 3}, {"manual", 4}, {"envelope", 5}, {"auto", 7}, {"large-capacity", 11},
    };
    for (const auto& [keyword, number] : cases)
        EXPECT_EQ(binNumberOfSource(QString::fromLatin1(keyword), 5), number) << keyword;
    // The driver's own bins count from 256 by their place in the queue's list.
    EXPECT_EQ(binNumberOfSource(QStringLiteral("tray-1"), 0), 256);
    EXPECT_EQ(binNumberOfSource(QStringLiteral("tray-2"), 3), 259);
}

TEST(PrinterSettings, VanishedPrinterRefusesTheJob) {
    Settings s(threePrinters());
    s.backend->m_printers.pop_back();  // gone, but not re-read yet
    QPrinter printer;
    expectError<EPrinterNoPrinter>([&] { s->configure(printer); }, "TPrinterSettings::StartJob: No Printer Colour");
}

TEST(PrinterSettings, BuiltinPdfPrinterIsAlwaysThere) {
    TPrinterSettings s;
    ASSERT_FALSE(s.printerNames().isEmpty());
    EXPECT_EQ(s.printerNames().front(), QStringLiteral("PDF"));
    s.SetIndex(0);
    EXPECT_TRUE(s.currentIsBuiltinPdf());
    EXPECT_TRUE(s.GetColor());
    EXPECT_EQ(s.GetPaperSizeNumber(), kA4);
    EXPECT_TRUE(s.HasPaperNumber(43));  // Japanese postcard
    EXPECT_EQ(s.GetPaperSizeNames().size(), 9);
    // A file has no bins and holds one copy; its port says it is a file.
    EXPECT_TRUE(s.capabilities().binNames.isEmpty());
    EXPECT_EQ(s.capabilities().maxCopies, 1);
    EXPECT_EQ(s.capabilities().resolutions, std::vector<int>{600});
    EXPECT_TRUE(s.ports().contains(QStringLiteral("file:")));
    EXPECT_FALSE(s.record().has(DeviceSettings::DefaultSource));
    EXPECT_EQ(s.printableSize(), QSize(2100, 2970));
    EXPECT_EQ(s.offset(), QPoint(0, 0));

    s.SetPaperSizeNumber(kA5);
    s.SetOrientation(true);
    s.ApplySettings();
    QPrinter printer(QPrinter::HighResolution);
    s.configure(printer);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.resolution(), 600);
    // A5 landscape; PDF pages are whole points (595 x 420).
    EXPECT_EQ(printer.pageRect(QPrinter::DevicePixel).toRect().size(), QSize(4958, 3500));
    EXPECT_EQ(s.pageLayout().paintRectPixels(600).size(), QSize(4958, 3500));
}

// A driver description for a queue with four paper bins: two the record
// numbers itself, a manual feed, and one of the driver's own with a long name.
constexpr const char* kFourBinsDescription = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TBINS.PPD"
*Manufacturer: "Tabulo"
*Product: "(Bins)"
*ModelName: "Tabulo Bins"
*ShortNickName: "Tabulo Bins"
*NickName: "Tabulo Bins"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/vnd.cups-pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*OpenUI *InputSlot/Media Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Lower
*InputSlot Upper/Upper Tray: ""
*InputSlot Lower/Lower Tray: ""
*InputSlot Manual/Manual Feed: ""
*InputSlot Tray9/Big Side Tray With A Very Long Name: ""
*CloseUI: *InputSlot
)ppd";

int indexOfQueue(TPrinterSettings& s, const QString& name) {
    const QStringList names = s.printerNames();
    for (int i = 0; i < names.size(); ++i) {
        s.SetIndex(i);
        if (names[i] == name && !s.currentIsBuiltinPdf())
            return i;
    }
    return -1;
}

TEST(PrinterSettings, TheCupsPdfQueue) {
    if (const auto reason = testing::cupsPdfQueueUnavailable())
        GTEST_SKIP() << reason->toStdString();
    TPrinterSettings s;
    ASSERT_GE(indexOfQueue(s, QStringLiteral("PDF")), 0);
    // cups-pdf names no paper source; the scheduler allows many copies.
    EXPECT_TRUE(s.capabilities().binNames.isEmpty());
    EXPECT_FALSE(s.record().has(DeviceSettings::DefaultSource));
    EXPECT_GT(s.capabilities().maxCopies, 1);
    EXPECT_TRUE(s.ports().contains(QStringLiteral("cups-pdf:/")));
    EXPECT_TRUE(s.ports().contains(QStringLiteral("file:")));
    EXPECT_EQ(s.ports().count(QStringLiteral("cups-pdf:/")), 1);
}

// A queue of our own with paper bins, added for this test and removed after;
// it prints to a remote queue that needs a password (it never gets a job).
TEST(PrinterSettings, PaperBinsOfACupsQueue) {
    if (const auto reason = testing::cupsPdfQueueUnavailable())
        GTEST_SKIP() << reason->toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile description(folder.filePath(QStringLiteral("bins.ppd")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(kFourBinsDescription);
    description.close();
    const QString queue = QStringLiteral("TabuloBins%1").arg(getpid());
    const auto [code, output] = testing::cupsTool(
        QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-v"), QStringLiteral("ipp://tabulo:secret@127.0.0.1:9/printers/bins"),
                                    QStringLiteral("-P"), description.fileName(), QStringLiteral("-E")});
    if (code != 0)
        GTEST_SKIP() << "the queue could not be added: " << output.toStdString();
    struct Remove {
        QString queue;
        ~Remove() { testing::cupsTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); }
    } remove{queue};

    TPrinterSettings s;
    ASSERT_GE(indexOfQueue(s, queue), 0);
    const PrinterCapabilities& caps = s.capabilities();
    EXPECT_EQ(caps.binNumbers, (std::vector<int>{1, 2, 4, 259}));
    ASSERT_EQ(caps.binNames.size(), 4);
    for (const QString& name : caps.binNames)
        EXPECT_FALSE(name.isEmpty());
    // The lower tray when the scheduler passes on the driver's default,
    // else automatic selection (the queue picks).
    ASSERT_TRUE(s.record().has(DeviceSettings::DefaultSource));
    EXPECT_TRUE(s.record().defaultSource == 2 || s.record().defaultSource == 7) << s.record().defaultSource;
    // The port shows where the queue prints, never the password.
    EXPECT_TRUE(s.ports().contains(QStringLiteral("ipp://127.0.0.1:9/printers/bins")))
        << s.ports().join(QLatin1Char(' ')).toStdString();
    for (const QString& port : s.ports())
        EXPECT_FALSE(port.contains(QStringLiteral("secret"))) << port.toStdString();
}

}  // namespace
}  // namespace tabulo::platform
