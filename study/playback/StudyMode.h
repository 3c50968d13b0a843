#pragma once

// The study window's modes. 6 and 7 are the numbers of the two tabs that
// leave the mode as it is (the companion and the homepage).
enum class StudyMode {
    Sentence = 1,      // 句子学习
    WholeText = 2,     // 全文浏览
    RecallChinese = 3, // 回想中文
    RecallEnglish = 4, // 回想英文
    Compare = 5,       // 跟读对比
    Dictation = 8,     // 听写测试
};

// The whole-text modes share the panel of rows.
inline bool showsRows(StudyMode mode) {
    return mode == StudyMode::WholeText || mode == StudyMode::RecallChinese ||
           mode == StudyMode::RecallEnglish;
}
