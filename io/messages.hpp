// Every text tarvek prints, in one table. A text that depends on the language is a pair; the run's
// Language picks one. The conversions are filled by print() (io/format.hpp).
#pragma once

#include "io/language.hpp"

namespace tarvek {

struct Text {
  const char* english;
  const char* german;

  const char* in(Language language) const {
    return language == Language::German ? german : english;
  }
};

namespace text {

// The banner and the failure to open the parameter file exist in one form only: the language is
// chosen from that file.
inline constexpr const char* kBanner =
    "Calculation of jerk-free IC cams according to Kurz/Bensinger\n"
    "Berechnung ruckfreier Nocken fuer Motoren nach Kurz/Bensinger\n"
    "tarvek authors, release 1.0, December 2026\n"
    "*************************************************************\n";
inline constexpr const char* kCannotOpenF0 = "...cannot open f0.txt - Stop!\n";

// --help and --version, before any file is read: one form only. No conversions: printed as is.
inline constexpr const char* kTarvekUsage =
    "Usage: tarvek [--help | --version]\n"
    "Designs a jerk-free cam for valve gear by the Kurz/Bensinger method.\n"
    "Run it in the directory that holds f0.txt: line 1 chooses the language (ENGLISH or GERMAN),\n"
    "line 2 holds PHI0 PHI1 PHI2 PHI3 H0 H v0E RG. It prints every step and writes the motion\n"
    "table f1.txt and the milling table f2.txt, each replacing an earlier one only when both are\n"
    "complete. Exit status 0 after a complete run, 2 when a file cannot be read or written.\n";
inline constexpr const char* kTarvekVersion = "tarvek 1.0\n";
inline constexpr const char* kPlovinaUsage =
    "Usage: plovina [--help | --version]\n"
    "Draws a cam that tarvek designed. Run it where tarvek ran: it reads f0.txt and f1.txt and\n"
    "writes lift.svg, cam.svg, contour.csv and contour.dxf, each replacing an earlier one only\n"
    "when complete. Exit status 0 when every output was written, 2 otherwise.\n";
inline constexpr const char* kPlovinaVersion = "plovina 1.0\n";

// Run sequence.
inline constexpr Text kCannotOpenF1 = {"...cannot open f1.txt - Stop!\n",
                                       "...kann Datei f1.txt nicht oeffnen - Stop!\n"};
inline constexpr Text kCannotOpenF2 = {"...cannot open f2.txt - Stop!\n",
                                       "...kann Datei f2.txt nicht oeffnen - Stop!\n"};
inline constexpr Text kTooFewParameters = {"...f0.txt holds only %d of 8 parameters - Stop!\n",
                                           "...f0.txt enthaelt nur %d von 8 Parametern - Stop!\n"};
inline constexpr Text kCannotWriteF1 = {"...cannot write f1.txt - Stop!\n",
                                        "...kann Datei f1.txt nicht schreiben - Stop!\n"};
inline constexpr Text kCannotWriteF2 = {"...cannot write f2.txt - Stop!\n",
                                        "...kann Datei f2.txt nicht schreiben - Stop!\n"};
inline constexpr Text kSuccess = {
    "\nTARVEK successfully run..\nYou may now run the plot program PLOVINA.\n",
    "\nTARVEK erfolgreich gelaufen..\nSie koennen nun das Plotprogramm PLOVINA starten.\n"};

// Parameter echo, in the order of the parameter line.
inline constexpr Text kEcho[8] = {
    {"\npre-cam range PHI0=%lf\n", "\nVornockenbereich PHI0=%lf\n"},
    {"1st cam division PHI1=%lf\n", "1.Hauptnockenbereich PHI1=%lf\n"},
    {"2nd cam division PHI2=%lf\n", "2.Hauptnockenbereich PHI2=%lf\n"},
    {"3rd cam division PHI3=%lf\n", "3.Hauptnockenbereich PHI3=%lf\n"},
    {"pre-cam height H0=%lf\n", "Vornockenhoehe H0=%lf\n"},
    {"main-cam height H=%lf\n", "Hauptnockenhoehe H=%lf\n"},
    {"velocity v0E=%lf\n", "Geschwindigkeit v0E=%lf\n"},
    {"base circle radius RG=%lf\n", "Grundkreisradius RG=%lf\n"},
};

// Result tables.
inline constexpr Text kMotionHeader = {"phi  displacement    velocity/omega  acc./omega**2\n",
                                       "phi  Weg s           v/omega         a/omega**2\n"};
inline constexpr Text kMillingHeader = {"270+phi  90-phi  milling depth\n",
                                        "270+phi  90-phi  Fraestiefe\n"};
inline constexpr const char* kMotionRow = "%3d %+#15.7lE %+#15.7lE %+#15.7lE\n";
inline constexpr const char* kMillingRow = "%3d     %3d      %lf\n";

// Console step lines, indexed by DivisionKind.
inline constexpr Text kStep[4] = {
    {"Pre-cam: phi=%3d Phi=%2d: s0=%lf: v0=%lf: a0=%lf\n",
     "Vornocken: phi=%3d Phi=%2d: s0=%lf: v0=%lf: a0=%lf\n"},
    {"1st cam division: phi=%3d Phi=%2d: s1=%lf: v1=%lf: a1=%lf\n",
     "1.Hauptnockenabschnitt: phi=%3d Phi=%2d: s1=%lf: v1=%lf: a1=%lf\n"},
    {"2nd cam division: phi=%3d,Phi=%2d: s2=%lf: v2=%lf: a2=%lf\n",
     "2.Hauptnockenabschnitt: phi=%3d,Phi=%2d: s2=%lf: v2=%lf: a2=%lf\n"},
    {"3rd cam division: phi=%3d,Phi=%2d: s3=%lf: v3=%lf: a3=%lf\n",
     "3.Hauptnockenabschnitt: phi=%3d,Phi=%2d: s3=%lf: v3=%lf: a3=%lf\n"},
};

// Curvature radii.
inline constexpr Text kRadiusMiddle = {"\nsmallest curvature for flat-faced followers: rho=%lf\n",
                                       "\nKleinste Kruemmung fuer Flachstoessel: rho=%lf\n"};
inline constexpr Text kRadiusTop = {
    "curvature radius of top of cam for flat-faced followers: rho=%lf\n",
    "Kruemmungsradius der Nockenspitze fuer Flachstoessel: rho=%lf\n"};

// plovina, the plot program.
inline constexpr const char* kPlovinaBanner =
    "PLOVINA: plots and contour of a tarvek cam\n"
    "PLOVINA: Diagramme und Kontur eines tarvek-Nockens\n"
    "*************************************************************\n";
inline constexpr Text kNotATableRow = {
    "...f1.txt line %d is not a row of the motion table - Stop!\n",
    "...f1.txt Zeile %d ist keine Zeile der Bewegungstabelle - Stop!\n"};
inline constexpr Text kNotFinite = {
    "...f1.txt line %d holds a value that is not finite - Stop!\n",
    "...f1.txt Zeile %d enthaelt einen nicht endlichen Wert - Stop!\n"};
inline constexpr Text kNoRows = {"...f1.txt holds no rows to plot - Stop!\n",
                                 "...f1.txt enthaelt keine Zeilen zum Zeichnen - Stop!\n"};
inline constexpr Text kTableDoesNotMatch = {
    "...f1.txt does not match f0.txt: %d rows where f0.txt gives %d (run tarvek again) - Stop!\n",
    "...f1.txt passt nicht zu f0.txt: %d Zeilen statt %d (tarvek erneut starten) - Stop!\n"};
inline constexpr Text kAngleOutOfStep = {
    "...f1.txt line %d holds the angle %d where f0.txt gives %d (run tarvek again) - Stop!\n",
    "...f1.txt Zeile %d enthaelt den Winkel %d statt %d (tarvek erneut starten) - Stop!\n"};
inline constexpr Text kCannotWrite = {"...cannot write %s (%s) - Stop!\n",
                                      "...kann Datei %s nicht schreiben (%s) - Stop!\n"};
inline constexpr Text kSmallestRadius = {
    "smallest radius of curvature over the rise: rho=%lf at phi=%d\n",
    "Kleinster Kruemmungsradius ueber den Anstieg: rho=%lf bei phi=%d\n"};
inline constexpr Text kUndercut = {
    "WARNING: the radius of curvature is at or below zero: the cam is undercut, a flat-faced "
    "follower cannot follow it!\n",
    "WARNUNG: der Kruemmungsradius ist null oder negativ: der Nocken ist unterschnitten, ein "
    "Flachstoessel kann ihm nicht folgen!\n"};
inline constexpr Text kFaceWidth = {"face width the flat-faced follower needs: %lf\n",
                                    "noetige Tellerbreite des Flachstoessels: %lf\n"};
inline constexpr Text kNoRoomForFall = {
    "...the rise reaches past 180 degrees (phi=%d): no room for its mirrored fall, no cam drawn\n",
    "...der Anstieg reicht ueber 180 Grad (phi=%d): kein Platz fuer den gespiegelten Abstieg, "
    "kein Nocken gezeichnet\n"};
inline constexpr Text kWritten = {"written: %s\n", "geschrieben: %s\n"};

// Texts inside the pictures.
inline constexpr Text kLiftTitle = {"Lift, velocity, acceleration and jerk over the cam angle",
                                    "Hub, Geschwindigkeit, Beschleunigung und Ruck ueber dem "
                                    "Nockenwinkel"};
inline constexpr Text kLiftPanel = {"lift s", "Hub s"};
inline constexpr Text kVelocityPanel = {"velocity v (lift per radian)",
                                        "Geschwindigkeit v (Hub pro Radiant)"};
inline constexpr Text kAccelerationPanel = {"acceleration a (lift per radian squared)",
                                            "Beschleunigung a (Hub pro Radiant zum Quadrat)"};
inline constexpr Text kJerkPanel = {"jerk da/dphi (lift per radian cubed)",
                                    "Ruck da/dphi (Hub pro Radiant hoch drei)"};
inline constexpr Text kAngleAxis = {"cam angle phi (degrees)", "Nockenwinkel phi (Grad)"};
inline constexpr Text kDivisionName[4] = {{"pre-cam", "Vornocken"},
                                          {"1st division", "1. Hauptnocken"},
                                          {"2nd division", "2. Hauptnocken"},
                                          {"3rd division", "3. Hauptnocken"}};
inline constexpr Text kCamTitle = {"Cam contour for a flat-faced follower, to scale",
                                   "Nockenkontur fuer Flachstoessel, massstaeblich"};
inline constexpr Text kBaseCircle = {"base circle RG", "Grundkreis RG"};
inline constexpr Text kTop = {"top", "Spitze"};
inline constexpr Text kRise = {"rise", "Anstieg"};
inline constexpr Text kFall = {"fall", "Abstieg"};

}  // namespace text
}  // namespace tarvek
