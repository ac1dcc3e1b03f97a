/*
 * Describes MeshRenderer with an empty body; its behaviour comes from MeshRendererBase.
 */
#include "platform/render/MeshRenderer.h"

PR_DESCRIBE(MeshRenderer) {}
