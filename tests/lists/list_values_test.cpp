/*
 * Checks how stored cells read back as text and as numbers. Values go in through ListFill and come
 * out through ListGetString, which formats them with the column's decimals, or through
 * ListGetValue, which gives the number itself. ListGetString must also keep to the size of the
 * caller's buffer, however long the number is.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "list_fixture.h"
#include "include/vurnzem.h"

using ValuesTest = ListTest;

TEST_F(ValuesTest, TextFormsOfNumbers) {
  struct Case { uint8_t itemtype; int deci; double value; const char* text; };
  // Doubles are rounded to deci places and then lose their trailing zeros, so 1.6 with deci 0 is
  // "2" and -0.5 with deci 2 is "-0.5". Integers ignore deci, and BLANKVALUE reads as empty text.
  const Case cases[] = {
      {8, 6, 1.5, "1.5"},         {8, 6, 2.0, "2"},        {8, 6, -250.0, "-250"},
      {8, 6, BLANKVALUE, ""},     {8, 0, 1.6, "2"},        {8, 0, 10.0, "10"},  // no point, no trimming
      {8, 3, 0.0, "0"},           {8, 2, -0.5, "-0.5"},    {4, 2, BLANKVALUE, ""},
      {4, 3, 0.25, "0.25"},       {2, 0, -5, "-5"},        {2, 3, 300, "300"},
      {8, 2, 1e20, "100000000000000000000"},
  };
  for (const Case& c : cases) {
    ListNew(0, "");
    ListFillInit(0, 0, "n", c.itemtype, 0, 0, 0, c.deci);
    ListFill(0, 0, 0, "", c.value);
    EXPECT_EQ(Text(0, 0, 0), c.text) << int(c.itemtype) << " deci " << c.deci << " value " << c.value;
  }
}

TEST_F(ValuesTest, TextCellsReadAsStoredAndHaveNoValue) {
  TextColumn(0, 0, "Name", 9);
  ListFill(0, 0, 0, "ABCDEFGH", 0);
  EXPECT_EQ(Text(0, 0, 0), "ABCDEFGH");
  EXPECT_EQ(ListGetValue(Col(0, 0), 0), 0);
  // An empty slot reads as nothing.
  EXPECT_EQ(Text(0, 0, 5), "");
  EXPECT_EQ(ListGetValue(Col(0, 0), 5), 0);
}

TEST_F(ValuesTest, TrimZero) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {{"12.50", "12.5"}, {"0.00", "0"},   {"100.00", "100"},
                        {"-0.500", "-0.5"}, {"7.05", "7.05"}, {"100", "100"}};
  for (const Case& c : cases) {
    char t[16];
    std::strcpy(t, c.in);
    // Works in place. Zeros go only after a decimal point, and a point left bare goes with them:
    // "0.00" becomes "0", while "100" keeps its zeros.
    TrimZero(t);
    EXPECT_STREQ(t, c.out) << c.in;
  }
}

TEST_F(ValuesTest, VeryLargeNumbersStayInTheCallersBuffer) {
  ListFillInit(0, 0, "n", 8, 0, 0, 0, 6);
  ListFill(0, 0, 0, "", 1e100);
  ListFill(0, 0, 1, "", -1.7e308);
  ListFill(0, 0, 2, "", 1.2345678901234567e100);  // needs all 17 digits
  for (int row : {0, 1, 2}) {
    // Written out, 1e100 has 101 digits, one too many for this array once the terminator is
    // counted.
    char big[101];
    ListGetString(Col(0, 0), row, big);
    EXPECT_LT(std::strlen(big), sizeof big);
    // The shorter form names exactly the same number, so reading it back
    // (as an edit left unchanged does) keeps the value.
    EXPECT_EQ(std::strtod(big, nullptr), ListGetValue(Col(0, 0), row)) << big;
    if (row == 0) {
      EXPECT_STREQ(big, "1e+100");
    }
  }
  char small[6];
  // "1e+100" needs seven bytes, so only five characters and the terminator fit. Filling with 'x'
  // first makes a missing terminator show up in the length.
  std::memset(small, 'x', sizeof small);
  ListGetString(Col(0, 0), 0, small);
  EXPECT_EQ(std::strlen(small), sizeof small - 1);
  char one[1] = {'x'};
  ListGetString(Col(0, 0), 0, one, 1);
  EXPECT_EQ(one[0], '\0');
}

TEST_F(ValuesTest, OriginalRowAfterADefaultFill) {
  TextColumn(0, 0, "Name");
  ListOrigin[3] = 2;
  EXPECT_EQ(ListGetOriginal(3), 2);
  ListDefaultFill(0, 0, 0, 3, 0);
  EXPECT_EQ(ListGetOriginal(3), -1);
}
