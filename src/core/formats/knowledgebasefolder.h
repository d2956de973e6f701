#pragma once

#include "desktop.h"
#include "formats/matrixfile.h"
#include "model/screeningmodel.h"

#include <QString>

// The welcome picture of a knowledge base's folder, beside paras.txt and
// matrices.txt.
inline constexpr char kLogoFileName[] = "logo.bmp";

// What loading a knowledge base's folder did.
struct KnowledgeBaseLoad {
    bool parametersLoaded = false;
    bool matricesLoaded = false;
    QString matricesPath;
    // The malformed row that stopped the matrix file; line 0 when none did.
    MatrixFileProblem problem;

    bool loaded() const { return parametersLoaded && matricesLoaded; }
};

// Loads the knowledge base of a folder as the program does at start-up:
// LoadParameters from its paras.txt, then LoadMatrices from its
// matrices.txt, each showing its own message on the desktop when it fails.
// The names and the base matrices keep what the loaders left; the working
// matrices are untouched.
KnowledgeBaseLoad LoadKnowledgeBase(ScreeningModel &model, Desktop &desktop, const QString &directory);
