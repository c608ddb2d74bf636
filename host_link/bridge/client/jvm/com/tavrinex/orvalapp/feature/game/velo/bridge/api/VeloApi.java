package com.tavrinex.orvalapp.feature.game.velo.bridge.api;

/** The host's interface of the game module, as the app declares it (test stand-in). */
public interface VeloApi {
    void resume();
    void pause();
    void onAppEnterForeground();
    void onAppEnteredForeground();
    void onAppEnterBackground();
    void onAppEnteredBackground();
    void setDeviceInfo(String infoJson);
    void setTasks(String tasksJson, boolean withCompleteAnimation, int sessionId);
    void convertToEnergy(String tasksJson);
    void switchScene(int sceneId);
    void startHomeTutorial();
    void receiveResponse(String guid, String payloadJson);
    void setDailyReviewTimeRange(long from, long to, boolean isInMorning);
    void setIsCaptureIdeaRequired(boolean isRequired);
    boolean onBackButtonClick();
    void addGems(int current, int target);
    void addCharityEnergy(int current, int target, int max);
    void syncAll();
    void setWinterTheme(boolean enabled);
    void setSound(boolean enabled);
    void setMusic(boolean enabled);
    void setLanguageCode(String isoCode);
    void setFirstDayOfWeek(int theDay);
    void setTutorialScriptIsFinished(String name, boolean isFinished);
    void setMascotTutorialMode(boolean enabled);
    void clearUserData();
    void notifyCreateNewTask();
    void setIsStage(boolean isStage);
    void setHistoryViewYear(int year);
    void setOutfits(String outfitsJson);
}
