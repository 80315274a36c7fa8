// What other screens may use of the update feature.
export { UpdateBanner } from './UpdateBanner';
export { checkForUpdate } from './check-for-update';
export { isAutoUpdateDisabled, setAutoUpdateDisabled } from './update-flag';
