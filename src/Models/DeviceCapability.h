#pragma once

#include <QString>
#include <functional>

// What this computer offers an on-device speech model: memory, processor and core count.
struct DeviceCapability {
    struct Chip {
        enum class Kind {
            appleSilicon, // an M-series chip; never detected on Linux, but still scored
            intel, // any other processor whose name could be read
            unknown, // the processor's name could not be read
        };

        Kind kind = Kind::unknown;
        int generation = 0; // the number after "M" of an appleSilicon chip; 0 for the other kinds

        static Chip appleSilicon(int generation) { return {Kind::appleSilicon, generation}; }
        static Chip intel() { return {Kind::intel, 0}; }
        static Chip unknown() { return {Kind::unknown, 0}; }

        bool operator==(const Chip&) const = default;
    };

    // Where detection reads the system's facts; tests point it at fixture files.
    struct Sources {
        QString meminfoPath;
        QString cpuinfoPath;
        std::function<long(int)> systemValue; // sysconf

        static Sources system();
    };

    int ramGB = 1; // whole GB, rounded to the nearest, at least 1
    Chip chip;
    QString chipName;
    int performanceCoreCount = 1; // at least 1
    bool hasNeuralEngine = false;

    bool operator==(const DeviceCapability&) const = default;

    static DeviceCapability detect(const Sources& sources = Sources::system());
    // The capability for facts already read: memory in bytes, the processor's name (empty when
    // unknown) and a core count.
    static DeviceCapability fromFacts(qint64 physicalMemoryBytes, const QString& processorName, long coreCount);
    // Detected on first use and kept for the rest of the run.
    static const DeviceCapability& current();

    // "<chip> · <n> GB", with " · Neural Engine" when there is one.
    QString summary() const;
    // 0 to 1, from the chip and the cores.
    double performanceTier() const;
};
