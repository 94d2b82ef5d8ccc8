4
aaaaa MMMDDDYYYHHHUU
* end
