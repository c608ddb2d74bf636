// IIslandTutorialLauncher: what the island screen asks of the tutorial
// engine, which stands above the island scene and registers its
// implementation in the service container. When the screen starts, the
// launcher fills the screen's tutorial steps that are still unset: the story
// tutorial of the enter sequence, the island-1 tutorials of the record
// observation and the share-button tutorial.
#pragma once

namespace Mirelo::IslandScene {

class IslandUIView;

class IIslandTutorialLauncher {
  public:
    virtual ~IIslandTutorialLauncher() = default;
    virtual void Attach(IslandUIView& view) = 0;
};

}  // namespace Mirelo::IslandScene
